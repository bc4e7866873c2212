// The gravity zone: every physics step each doll limb inside the trigger is pulled toward the
// target point, aiming from the limb's local position; other objects are left alone.
#include "game/props/GravityZone.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

template <class T> void SetZoneField(Component* c, const char* name, T value) {
    FieldList fields;
    c->VisitFields(fields);
    const FieldList::Entry* e = fields.Find(name);
    ASSERT_NE(e, nullptr) << name;
    *static_cast<T*>(e->field) = value;
}

// A 10-unit trigger cube at the origin pulling toward `target` with `strength` newtons.
GravityZone* MakeZone(Vector3 target, float strength) {
    GameObject* go = GameObject::Create("Zone");
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({10, 10, 10});
    box->SetIsTrigger(true);
    auto* zone = go->AddComponent<GravityZone>();
    GameObject* t = GameObject::Create("Target");
    t->GetTransform()->SetPosition(target);
    zone->targetPoint = t->GetTransform();
    SetZoneField(zone, "_forceStrenght", strength);
    return zone;
}

// A 1 kg weightless ball under a parent at `parentAt`, at `local` from it.
Rigidbody* ZoneBall(int layer, Vector3 parentAt, Vector3 local) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition(parentAt);
    GameObject* go = GameObject::Create("Ball");
    go->SetLayer(layer);
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    go->GetTransform()->SetLocalPosition(local);
    go->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    return rb;
}

int ZoneLogged(Harness& h, const std::string& line) {
    int n = 0;
    for (auto& m : h.Log().Messages())
        n += m.message == line;
    return n;
}

TEST(GravityZone, PullsADollLimbTowardTheTargetAimingFromItsLocalPosition) {
    Harness h;
    MakeZone({0, 3, 0}, 5);
    // The world position is (2, 1, 0), but the local one (0, 1, 0) is straight below the target.
    Rigidbody* limb = ZoneBall(LayerMask::Doll, {2, 0, 0}, {0, 1, 0});
    h.Frame(0.02); // the step that finds the limb inside
    const Vector3 before = limb->Velocity();
    h.Frames(10, 0.02);
    const Vector3 gained = limb->Velocity() - before;
    // 5 N on 1 kg for 10 steps of 0.02 s: 1 unit/s straight up (9 or 10 steps, as the trigger
    // reports a step after the move).
    EXPECT_NEAR(gained.x, 0, 1e-4f);
    EXPECT_NEAR(gained.z, 0, 1e-4f);
    EXPECT_GE(gained.y, 0.89f);
    EXPECT_LE(gained.y, 1.01f);
    EXPECT_GE(ZoneLogged(h, "WInzone 1"), 10);
}

TEST(GravityZone, LeavesOtherLayersAndBodilessCollidersAloneAndLogsZeroAtTheTarget) {
    Harness h;
    MakeZone({0, 1, 0}, 5);
    Rigidbody* box = ZoneBall(LayerMask::Obstacle, {}, {1, 0, 0});
    Rigidbody* atTarget = ZoneBall(LayerMask::Doll, {2, 0, 0}, {0, 1, 0});
    // A doll collider whose body is on its parent: the zone wants the body on the same object.
    Rigidbody* owner = ZoneBall(LayerMask::Doll, {-2, 0, 0}, {});
    GameObject* part = GameObject::Create("Part");
    part->SetLayer(LayerMask::Doll);
    part->GetTransform()->SetParent(owner->GetTransform(), false);
    part->GetTransform()->SetLocalPosition({0, -2, 0});
    part->AddComponent<SphereCollider>()->SetRadius(0.2f);
    owner->GetGameObject()->GetComponent<SphereCollider>()->SetEnabled(false);
    h.Frames(10, 0.02);
    EXPECT_TRUE(Vector3::Approximately(box->Velocity(), {}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(atTarget->Velocity(), {}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(owner->Velocity(), {}, 1e-4f));
    EXPECT_GE(ZoneLogged(h, "WInzone 0"), 9);
    EXPECT_EQ(ZoneLogged(h, "WInzone 1"), 0);
}

} // namespace
