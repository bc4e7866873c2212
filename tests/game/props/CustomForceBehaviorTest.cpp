// The bumper: a doll limb that touches it is given a change of velocity of PushForce, straight
// away from the centre through the contact point, or half-way toward its cross product with the
// torque direction; anything off the doll layer, or without a body, is left alone.
#include "game/props/CustomForceBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

template <class T> void SetBumperField(Component* c, const char* name, T value) {
    FieldList fields;
    c->VisitFields(fields);
    const FieldList::Entry* e = fields.Find(name);
    ASSERT_NE(e, nullptr) << name;
    *static_cast<T*>(e->field) = value;
}

struct BumperRig {
    CustomForceBehavior* bumper;
    ParticleSystem* fx;
};

BumperRig MakeBumper(Vector3 torque, Quaternion rotation, float pushForce = 10) {
    GameObject* go = GameObject::Create("Bumper");
    go->GetTransform()->SetRotation(rotation);
    go->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* b = go->AddComponent<CustomForceBehavior>();
    CustomForceBehavior::AdditionalForwardForceData data;
    data.PushForce = pushForce;
    data.Torque = torque;
    SetBumperField(b, "_additionForce", data);
    GameObject* fxObject = GameObject::Create("Puff");
    auto* fx = fxObject->AddComponent<ParticleSystem>();
    fx->Stop(true, true); // added objects wake at once and play on awake
    SetBumperField(b, "_onCollisionFx", Ref<ParticleSystem>(fx));
    return {b, fx};
}

Rigidbody* BumperLimb(int layer, Vector3 at) {
    GameObject* go = GameObject::Create("Limb");
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    return rb;
}

// A contact as the physics world reports it to the bumper.
Collision BumperTouch(Rigidbody* limb, Vector3 point) {
    Collision c;
    c.gameObject = limb->GetGameObject();
    c.rigidbody = limb;
    c.collider = limb->GetComponent<Collider>();
    c.transform = limb->GetTransform();
    ContactPoint p;
    p.point = point;
    c.contacts.push_back(p);
    return c;
}

TEST(CustomForceBehavior, PushesTheLimbAwayThroughTheContactPointBentByTheTorque) {
    const Vector3 n = Vector3(1, 1, 0).Normalized();
    struct Case {
        Vector3 torque;
        float turnY;      // the bumper's rotation about y; the torque is local
        Vector3 expected; // direction of the push
    } cases[] = {
        {{0, 0, 0}, 0, n},
        {{0, 0, 0}, 90, n},
        // n x z = (1, -1, 0)/sqrt2: half-way between n and that is +x.
        {{0, 0, 1}, 0, {1, 0, 0}},
        // Turned 90° about y, the local z is world +x; only its direction counts, not its length.
        {{0, 0, 3}, 90, (Vector3::Cross(n, {1, 0, 0}) + n).Normalized()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.ToString());
        Harness h;
        BumperRig b = MakeBumper(c.torque, Quaternion::Euler(0, c.turnY, 0));
        Rigidbody* limb = BumperLimb(LayerMask::Doll, {3, 3, 0});
        const Vector3 p = n * 0.5f;
        b.bumper->OnCollisionEnter(BumperTouch(limb, p));
        h.Frame(0.02);
        EXPECT_TRUE(Vector3::Approximately(limb->Velocity(), c.expected * 10, 1e-3f))
            << limb->Velocity().ToString();
        EXPECT_TRUE(b.fx->IsPlaying());
        EXPECT_TRUE(Vector3::Approximately(b.fx->GetTransform()->Position(), p, 1e-5f));
        EXPECT_TRUE(Vector3::Approximately(b.fx->GetTransform()->Forward(), c.expected, 1e-3f));
    }
}

TEST(CustomForceBehavior, IgnoresContactsOffTheDollLayerAndLimbsWithoutABody) {
    Harness h;
    BumperRig b = MakeBumper({}, Quaternion::identity());
    Rigidbody* box = BumperLimb(LayerMask::Obstacle, {0, 1, 0});
    b.bumper->OnCollisionEnter(BumperTouch(box, {0, 0.5f, 0}));
    Collision bodiless = BumperTouch(BumperLimb(LayerMask::Doll, {0, 1, 0}), {0, 0.5f, 0});
    bodiless.rigidbody = nullptr;
    b.bumper->OnCollisionEnter(bodiless);
    h.Frame(0.02);
    EXPECT_TRUE(Vector3::Approximately(box->Velocity(), {}, 1e-5f));
    EXPECT_FALSE(b.fx->IsPlaying());
}

// Through the physics world: a limb falling onto the bumper bounces up at the push speed.
TEST(CustomForceBehavior, ALimbDroppedOnTheBumperIsThrownBackUp) {
    Harness h;
    MakeBumper({}, Quaternion::identity(), 8);
    Rigidbody* limb = BumperLimb(LayerMask::Doll, {0, 1.5f, 0});
    limb->SetUseGravity(true);
    float best = 0;
    for (int i = 0; i < 60; ++i) {
        h.Frame(0.02);
        best = std::max(best, limb->Velocity().y);
    }
    EXPECT_GT(best, 6.0f);
}

} // namespace
