// The rope the doll hangs from: snaps once, when the first rope grows longer than the limit or
// Space goes down; lets go of the hip, splits each rope at half its particles, removes the
// pieces and destroys the doll by touch.
#include "game/props/RopeController.h"
#include "game/doll/RagdollController.h"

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

template <class T> void SetRopeField(Component* c, const char* name, T value) {
    FieldList fields;
    c->VisitFields(fields);
    const FieldList::Entry* e = fields.Find(name);
    ASSERT_NE(e, nullptr) << name;
    *static_cast<T*>(e->field) = value;
}

template <class T> T& RopeField(Component* c, const char* name) {
    FieldList fields;
    c->VisitFields(fields);
    return *static_cast<T*>(fields.Find(name)->field);
}

struct HangingRope {
    RopeController* controller;
    Rope* rope;
    RopeAttachment* hip;
    Rigidbody* weight;
    RagdollController* doll;
};

// A rope of `particles` and rest length `length` from a hook at (0, 6, 0) to a 5 kg ball just
// below its end, watched by a controller with the initial limit of 5.
HangingRope HangOnRope(float length, int particles = 11) {
    auto* hook = GameObject::Create("Hook");
    hook->GetTransform()->SetPosition({0, 6, 0});
    auto* ball = GameObject::Create("Hip");
    ball->GetTransform()->SetPosition({0, 6 - length, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetMass(5);
    auto* ropeObject = GameObject::Create("Rope");
    auto* rope = ropeObject->AddComponent<Rope>();
    SetRopeField(rope, "_length", length);
    SetRopeField(rope, "_particleCount", particles);
    auto* top = ropeObject->AddComponent<RopeAttachment>();
    top->SetAnchor(hook->GetTransform());
    top->SetRope(rope, 0);
    auto* hip = ropeObject->AddComponent<RopeAttachment>();
    hip->SetBody(rb);
    hip->SetRope(rope, -1);
    auto* doll = GameObject::Create("Doll")->AddComponent<RagdollController>();
    auto* c = GameObject::Create("RopeController")->AddComponent<RopeController>();
    SetRopeField(c, "_ropes", std::vector<Ref<Rope>>{Ref<Rope>(rope)});
    SetRopeField(c, "_hipConnectRope", std::vector<Ref<RopeAttachment>>{Ref<RopeAttachment>(hip)});
    SetRopeField(c, "_dogDollController", Ref<RagdollController>(doll));
    return {c, rope, hip, rb, doll};
}

int RopeKills(Harness& h) {
    int n = 0;
    for (auto& m : h.Log().Messages())
        n += m.message == "Touch Destoy";
    return n;
}

TEST(RopeController, SnapsOnceWhenPulledPastTheLimitOrOnSpace) {
    struct Case {
        float length; // rest length
        float pull;   // downward acceleration on the weight, units/s², for a second
        bool space;   // Space pressed after a second
        bool snaps;
    } cases[] = {
        {3.5f, 0, false, false}, {3.5f, 0, true, true},   {3.5f, 400, false, true},
        {3.5f, 400, true, true}, {4.5f, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " pull " << c.pull << " space " << c.space);
        Harness h;
        HangingRope r = HangOnRope(c.length);
        Ref<Rope> rope(r.rope);
        h.RunFor(1, 0.02);
        EXPECT_FALSE(r.controller->IsSplited()) << "hanging still, the rope holds";
        for (int i = 0; i < 50 && !r.controller->IsSplited(); ++i) {
            if (c.pull > 0) r.weight->AddForce({0, -c.pull, 0}, ForceMode::Acceleration);
            if (c.space && i == 0) h.KeyDown(KeyCode::Space);
            h.Frame(0.02);
            if (c.space && i == 0) h.KeyUp(KeyCode::Space);
            if (c.space && c.pull == 0) {
                EXPECT_TRUE(r.controller->IsSplited()) << "Space snaps in the frame it goes down";
            }
        }
        EXPECT_EQ(r.controller->IsSplited(), c.snaps);
        // Once snapped, pressing again changes nothing.
        if (c.snaps) {
            h.KeyDown(KeyCode::Space);
            h.Frame(0.02);
            h.KeyUp(KeyCode::Space);
        }
        h.RunFor(1, 0.02);
        EXPECT_EQ(RopeKills(h), c.snaps ? 1 : 0);
        if (c.snaps) {
            EXPECT_FALSE(rope) << "split and removed";
            EXPECT_EQ(r.hip->Body(), nullptr) << "the hip is let go";
            EXPECT_LT(r.weight->Position().y, 6 - c.length - 2) << "the weight falls";
        } else {
            EXPECT_TRUE(rope);
            EXPECT_EQ(r.hip->Body(), r.weight);
        }
    }
}

// The rope kit's default rest length equals the limit: any weight stretches it past and it
// snaps at once. Templates must hang the doll on a shorter rope.
TEST(RopeController, ARopeAsLongAsTheLimitSnapsUnderItsOwnWeight) {
    Harness h;
    HangingRope r = HangOnRope(5);
    h.RunFor(0.5, 0.02);
    EXPECT_TRUE(r.controller->IsSplited());
    EXPECT_EQ(RopeKills(h), 1);
}

TEST(RopeController, SplitsEachRopeAtHalfItsParticleCountIntoTheGivenArray) {
    struct Case {
        int particles, firstPiece, secondPiece;
    } cases[] = {{11, 6, 6}, {10, 6, 5}, {12, 7, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.particles);
        Harness h;
        HangingRope r = HangOnRope(3, c.particles);
        h.RunFor(0.5, 0.02);
        SetRopeField(r.controller, "_limitBreak", 0.5f);
        // Stepped by hand: the pieces are removed with the frame, but still answer until then.
        r.controller->FixedUpdate();
        auto& pieces = RopeField<std::vector<Ref<Rope>>>(r.controller, "_ropesSpilt");
        ASSERT_EQ(pieces.size(), 2u);
        ASSERT_TRUE(pieces[0] && pieces[1]);
        EXPECT_EQ(pieces[0]->ParticleCount(), c.firstPiece) << "split at particle " << c.particles / 2;
        EXPECT_EQ(pieces[1]->ParticleCount(), c.secondPiece);
        EXPECT_TRUE(pieces[0]->IsDestroyMarked() && pieces[1]->IsDestroyMarked());
        h.Frame(0.02);
        EXPECT_FALSE(pieces[0]);
        EXPECT_FALSE(pieces[1]);
    }
}

} // namespace
