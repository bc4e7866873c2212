// What the doll records as its killer, by route: the part of a prop whose contact killed it, the
// particle system that hit it, the hazard that called for the kill, or the prop's node alone. A
// hit the doll survives names nobody, and a later kill never renames the first.
#include "game/support/GamePlayFixture.h"
#include "game/support/ItemControllerWorld.h"

#include "game/common/Const.h"
#include "game/doll/RagdollController.h"
#include "game/hazards/MicrowaveBehavior.h"
#include "game/level/SlowMotionEfx.h"
#include "game/props/ItemController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace platform;
using gameplaytest::SetField;

namespace {

// A test calls Place first, since doll is null until then, builds a prop with Prop, and damages
// the doll either through Hit or by calling the doll directly. Frames then run before KillKind and
// Killer are read. Hit hands over a collision made by hand, so the outcome doesn't depend on two
// bodies really meeting in the physics.
class DollKiller : public gameplaytest::GamePlayScreen {
public:
    // With the default of 1 a single hit kills. Place(2) lets the doll survive one hit and die of
    // the second.
    void Place(int hp = 1) {
        Open(3);
        auto* slow = GameObject::Create("SlowMotion")->AddComponent<SlowMotionEfx>();
        GameObject* go =
            Instantiate(Resources::Load("Doll/DogDoll"), Vector3{2.5f, 0.3f, 0}, Quaternion::identity());
        doll = go->GetComponent<RagdollController>();
        // These fields are set before the first frame runs, so the doll's first update already
        // works with them.
        SetField(doll, "_slowMotion", Ref<SlowMotionEfx>(slow));
        SetField(doll, "_timeDestroy", 0.2f);
        SetField(doll, "_hpCount", hp);
        h->Frame();
    }
    // A prop named `name` whose collider sits on a child part named `part` (or on the root when
    // `part` is empty), with a particle effect `name`Fx.
    ItemController* Prop(const std::string& name, const std::string& part, DestroyStatement kind) {
        GameObject* root = GameObject::Create(name);
        // The doll stands at (2.5, 0.3, 0), so the prop is 5.5 away across and 2.7 up, and without
        // gravity it stays there. Contact comes from Hit and not from the simulation.
        root->GetTransform()->SetPosition({-3, 3, 0});
        root->AddComponent<Rigidbody>()->SetUseGravity(false);
        // The body and the ItemController stay on the root while the tag and the collider go on
        // the holder. That split is what lets a test tell the killer's object ("Blade") from its
        // prop ("Saw"); with an empty part both are the root.
        GameObject* holder = root;
        if (!part.empty()) {
            holder = GameObject::Create(part);
            holder->GetTransform()->SetParent(root->GetTransform(), false);
        }
        holder->SetTag(Const::LayerObstacle);
        holder->AddComponent<SphereCollider>();
        auto* item = root->AddComponent<ItemController>();
        // The effect is an object of its own, because the particle route hands the doll nothing
        // but this object and still has to end up with the prop's name.
        GameObject* fx = GameObject::Create(name + "Fx");
        fx->GetTransform()->SetParent(root->GetTransform(), false);
        SetField(item, "_typeDestroy", kind);
        SetField(item, "_vfxItem", Ref<ParticleSystem>(fx->AddComponent<ParticleSystem>()));
        return item;
    }
    // The part is looked up by name in the whole scene, so no other object may share that name.
    // The collision's object is the part but its transform is the prop's root. The second argument
    // stays null, as it is the particle route's.
    void Hit(ItemController* prop, const std::string& part, float speed) {
        GameObject* holder = part.empty() ? prop->GetGameObject() : FindGameObject(part);
        Collision c;
        c.collider = holder->GetComponent<Collider>();
        c.gameObject = holder;
        c.transform = prop->GetTransform();
        c.relativeVelocity = {speed, 0, 0};
        doll->OnRagdollCollision(&c, nullptr);
    }

    RagdollController* doll = nullptr;
};

TEST_F(DollKiller, EachRouteNamesTheObjectThePropAndTheComponentThatKilled) {
    struct Case {
        const char* name;
        std::function<void(DollKiller&)> kill;
        const char *object, *prop, *component;
    } cases[] = {
        {"contact with a part",
         [](DollKiller& t) { t.Hit(t.Prop("Saw", "Blade", DestroyStatement::TouchDestroy), "Blade", 1); },
         "Blade", "Saw", "SphereCollider"},
        {"contact with the root",
         [](DollKiller& t) {
             // The recorded name is compared with its "(Clone)" suffix, so names must be kept as
             // they are and not shortened.
             t.Hit(t.Prop("CannonBall(Clone)", "", DestroyStatement::CollisionDestroy), "", 20);
         },
         "CannonBall(Clone)", "CannonBall(Clone)", "SphereCollider"},
        {"particles",
         [](DollKiller& t) {
             ItemController* torch = t.Prop("Torch", "Stick", DestroyStatement::BurnDestroy);
             t.doll->OnRagdollCollision(nullptr, torch->VfxItem()->GetGameObject());
         },
         "TorchFx", "Torch", "ParticleSystem"},
        {"a hazard's call",
         [](DollKiller& t) {
             auto* oven = GameObject::Create("Microwave")->AddComponent<MicrowaveBehavior>();
             // No transform is passed here, and the expected prop name is empty: the hazard itself
             // is all there is to name.
             t.doll->TakeDame(DestroyStatement::BurnDestroy, nullptr, oven);
         },
         "Microwave", "", "MicrowaveBehavior"},
        {"a call with the prop's node",
         [](DollKiller& t) {
             ItemController* drum = t.Prop("GasDrum", "", DestroyStatement::Explosion);
             // With no collision to name a collider, the component expected is the prop's
             // ItemController.
             t.doll->TakeDame(DestroyStatement::Explosion, drum->GetTransform());
         },
         "GasDrum", "GasDrum", "ItemController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place();
        c.kill(*this);
        h->Frames(3);
        // A surviving doll would make the name checks below meaningless, so this stops the whole
        // test, with the cases still to come.
        ASSERT_NE(doll->KillKind(), DestroyStatement::None);
        EXPECT_EQ(doll->Killer().object, c.object);
        EXPECT_EQ(doll->Killer().prop, c.prop);
        EXPECT_EQ(doll->Killer().component, c.component);
        // Each case gets a new screen. The order matters: the last SetUp leaves a live screen for
        // the TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(DollKiller, AHitTheDollSurvivesNamesNobodyAndTheFirstKillKeepsItsName) {
    Place(2);
    ItemController* bat = Prop("Bat", "Barrel", DestroyStatement::TouchDestroy);
    Hit(bat, "Barrel", 1);
    // Time passes before the check, so a kill or a name that arrived late would show up here too.
    h->RunFor(0.2);
    EXPECT_EQ(doll->KillKind(), DestroyStatement::None);
    EXPECT_EQ(doll->Killer().object, "");
    Hit(bat, "Barrel", 1);
    h->Frames(2);
    ASSERT_EQ(doll->KillKind(), DestroyStatement::TouchDestroy);
    auto* oven = GameObject::Create("Microwave")->AddComponent<MicrowaveBehavior>();
    // The second kill takes another route and another kind on purpose: if it replaced the first,
    // the object would read "Microwave" and the prop would be empty.
    doll->TakeDame(DestroyStatement::BurnDestroy, nullptr, oven);
    h->Frames(3);
    EXPECT_EQ(doll->Killer().object, "Barrel");
    EXPECT_EQ(doll->Killer().prop, "Bat");
}

} // namespace
