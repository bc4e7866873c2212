/*
 * Hangs a ball from a hook by a particle rope and checks how the rope holds, lets go, splits and
 * stretches. The scene comes from HangBall, where two attachments tie the first particle to the
 * hook's transform and the last to the ball's rigid body. There is no ground, so a released ball
 * keeps falling and its height tells whether it is still held.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/Rope.h"
#include "platform/kit/RopeAttachment.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Plain pointers into the scene, for use while the objects live. The rope is destroyed after a
// split, so its pointer must not be used from then on.
struct Hung {
    Rope* rope;
    RopeAttachment* top;
    RopeAttachment* bottom;
    Rigidbody* weight;
};

// An 11-particle rope of 5 m (the default) from a hook at (0, 6, 0) down to a 5 kg ball.
Hung HangBall() {
    auto* hook = GameObject::Create("Hook");
    hook->GetTransform()->SetPosition({0, 6, 0});
    auto* ball = GameObject::Create("Ball");
    // Five units below the hook, the rope's rest length, so the ball starts out supported instead
    // of dropping into the rope.
    ball->GetTransform()->SetPosition({0, 1, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetMass(5);
    auto* ropeObject = GameObject::Create("Rope");
    auto* rope = ropeObject->AddComponent<Rope>();
    auto* top = ropeObject->AddComponent<RopeAttachment>();
    top->SetAnchor(hook->GetTransform());
    top->SetRope(rope, 0);
    auto* bottom = ropeObject->AddComponent<RopeAttachment>();
    bottom->SetBody(rb);
    // Index -1 stands for the last particle, whatever the particle count.
    bottom->SetRope(rope, -1);
    return {rope, top, bottom, rb};
}

TEST(Rope, HoldsAHangingBodyNearItsRestLength) {
    Harness h;
    Hung r = HangBall();
    h.RunFor(3);
    EXPECT_EQ(r.rope->ParticleCount(), 11);
    EXPECT_NEAR(r.rope->RestLength(), 5, 1e-4f);
    EXPECT_NEAR(r.rope->CurrentLength(), 5, 0.1f);
    EXPECT_NEAR(r.weight->Position().y, 1, 0.1f);
    EXPECT_TRUE(Vector3::Approximately(r.rope->Positions().front(), {0, 6, 0}, 1e-4f));
}

TEST(Rope, ClearingTheBodyLetsItFall) {
    Harness h;
    Hung r = HangBall();
    h.RunFor(1);
    r.bottom->SetBody(nullptr);
    h.RunFor(1);
    // One second of free fall is about 4.9 units, which takes the ball from 1 to near -3.9.
    EXPECT_LT(r.weight->Position().y, -1.0f);
    EXPECT_LT(r.rope->Positions().back().y, 1.5f) << "the loose end hangs from the hook";
}

TEST(Rope, ElevenParticlesSplitAtFiveIntoTwoRopesWhoseLengthsAddUp) {
    Harness h;
    Hung r = HangBall();
    h.RunFor(1);
    // Both lengths must be read before the split, which replaces this rope by its pieces.
    float length = r.rope->CurrentLength();
    float rest = r.rope->RestLength();
    std::vector<Ref<Rope>> pieces;
    Ref<Rope> original(r.rope);
    // 11 / 2 gives particle 5, which ends up in both pieces: 0 to 5 and 5 to 10, six particles
    // each. The ten segments are shared out five and five, so no length is lost.
    ASSERT_TRUE(r.rope->Split(r.rope->ParticleCount() / 2, pieces));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->ParticleCount(), 6);
    EXPECT_EQ(pieces[1]->ParticleCount(), 6);
    EXPECT_NEAR(pieces[0]->CurrentLength() + pieces[1]->CurrentLength(), length, 1e-4f);
    EXPECT_NEAR(pieces[0]->RestLength() + pieces[1]->RestLength(), rest, 1e-4f);
    // The attachments are moved over to the pieces, so the holder of an attachment need not do
    // anything after a split.
    EXPECT_EQ(r.top->GetRope(), pieces[0].Get()) << "the hook holds the upper piece";
    EXPECT_EQ(r.bottom->GetRope(), pieces[1].Get()) << "the ball hangs on the lower piece";
    h.RunFor(1);
    EXPECT_LT(r.weight->Position().y, -2.0f) << "the lower piece falls with the ball";
    EXPECT_NEAR(pieces[0]->Positions().front().y, 6, 1e-4f);
    // Pieces are ropes of their own: they can be destroyed.
    Destroy(pieces[0].Get());
    Destroy(pieces[1].Get());
    h.Frame();
    EXPECT_FALSE(pieces[0]);
    EXPECT_FALSE(pieces[1]);
    EXPECT_FALSE(original) << "the split rope is gone";
}

TEST(Rope, ATautRopeStretchesWhenPulledHarderThanItsStrength) {
    Harness h;
    Hung r = HangBall();
    h.RunFor(1);
    for (int i = 0; i < 25; ++i) {
        // Acceleration acts for one step, so the pull is renewed in each of the 25 steps, half a
        // second in total. It is some forty times gravity.
        r.weight->AddForce({0, -400, 0}, ForceMode::Acceleration);
        h.Frame(0.02);
    }
    EXPECT_GT(r.rope->CurrentLength(), 5.0f) << "enough for game code to snap it";
}

} // namespace
