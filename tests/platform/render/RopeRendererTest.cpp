// The rope's ribbon follows its particles every frame and goes blank once the rope is split away.
#include "platform/render/RopeRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/Rope.h"
#include "platform/kit/RopeAttachment.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(RopeRenderer, DrawsThroughTheParticlesAndNothingOnceTheRopeIsGone) {
    Harness h;
    auto* hook = GameObject::Create("Hook");
    hook->GetTransform()->SetPosition({1, 5, 0});
    auto* go = GameObject::Create("Rope");
    auto* rope = go->AddComponent<Rope>();
    auto* top = go->AddComponent<RopeAttachment>();
    top->SetAnchor(hook->GetTransform());
    // Ties the rope's particle 0 to the hook, which is why the line's first point is later
    // expected at {1, 5, 0}.
    top->SetRope(rope, 0);
    auto* line = go->AddComponent<RopeRenderer>();
    h.RunFor(0.5);
    // Must hold before the loop, which uses the rope's particle count to index the line's points
    // as well.
    ASSERT_EQ(line->PositionCount(), rope->ParticleCount());
    EXPECT_TRUE(line->UseWorldSpace());
    for (int i = 0; i < rope->ParticleCount(); ++i)
        EXPECT_TRUE(
            Vector3::Approximately(line->GetPosition(i), rope->Positions()[static_cast<size_t>(i)], 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(line->GetPosition(0), {1, 5, 0}, 1e-4f));
    std::vector<Ref<Rope>> pieces;
    ASSERT_TRUE(rope->Split(5, pieces));
    // The ribbon is brought up to date as frames run, so one more frame has to pass after the
    // split before the count is read.
    h.Frame();
    EXPECT_EQ(line->PositionCount(), 0);
}
