// The dog doll's looks and deaths: the lists it fills from its own hierarchy, the pins when it
// is grabbed and the idle pose when it is dragged, and the time lines of the generic kill, the
// electric shock (real time under slow motion) and the bottom-up burn collapse.
#include "game/support/ItemControllerWorld.h"

#include "game/doll/AnimatorManager.h"
#include "game/doll/LayerAnimator.h"
#include "game/doll/RagdollController.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace platform;
using gameplaytest::SetField;

namespace {

// Each test calls Place, sets off a grab or a death on the doll, then steps time through the
// harness and looks at the result. The AnimatorManager holds the lists and plays the deaths; the
// ActiveRagdoll shows how strongly the pins and muscles still hold. These pointers belong to the
// current harness, so after another Place the old ones must not be used.
class DogDoll : public ::testing::Test {
protected:
    // A floor, a camera and a doll on it, started; `configure` sees the doll before it starts.
    void Place(const std::function<void(AnimatorManager*)>& configure = {}) {
        // Assigning the new harness directly would build it while the old one was still alive, so
        // the old one is dropped first.
        h.reset(); // one engine at a time
        h = std::make_unique<Harness>();
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        // The box is 1 thick and centred at -0.5, so its top is at height 0, just below the doll
        // placed at 0.2.
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform()->SetPosition({0, 1, -6});
        camera->AddComponent<Camera>();
        GameObject* proto = Resources::Load("Doll/DogDoll");
        ASSERT_NE(proto, nullptr);
        doll = Instantiate(proto, Vector3{0, 0.2f, 0}, Quaternion::identity());
        anim = doll->GetComponent<AnimatorManager>();
        driver = doll->GetComponent<ActiveRagdoll>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(driver, nullptr);
        if (configure) configure(anim);
        // This frame starts the doll. The lists are filled then, so a list meant to be taken into
        // account has to be set by configure, before it.
        h->Frame(0.02);
    }
    void TearDown() override { h.reset(); }

    int MeshRenderersOnDoll() const {
        std::vector<MeshRenderer*> all;
        doll->GetComponentsInChildren<MeshRenderer>(all);
        return static_cast<int>(all.size());
    }
    // Each joint must be free along x, y and z; turning isn't looked at. An empty list also gives
    // true, and a false result proves no more than that one joint still holds along some axis.
    static bool AllFree(const std::vector<Ref<ConfigurableJoint>>& joints) {
        for (auto& j : joints)
            if (j->XMotion() != ConfigurableJointMotion::Free || j->YMotion() != ConfigurableJointMotion::Free ||
                j->ZMotion() != ConfigurableJointMotion::Free)
                return false;
        return true;
    }
    // The head has a mesh of its own beside the pieces: at the start it is visible while each
    // renderer in Meshs() is off.
    MeshRenderer* Head() const {
        return doll->GetTransform()->Find("Pelvis/Chest/Head/HeadMesh")->GetGameObject()->GetComponent<MeshRenderer>();
    }
    GameObject* Find(const std::string& path) const { return doll->GetTransform()->Find(path)->GetGameObject(); }

    std::unique_ptr<Harness> h;
    GameObject* doll = nullptr;
    AnimatorManager* anim = nullptr;
    ActiveRagdoll* driver = nullptr;
};

TEST_F(DogDoll, StartsWholeInItsIdlePoseWithShortListsFilledFromItsOwnHierarchy) {
    Place();
    // The template names its 20 pieces (ears, snout and nose among them, so the broken doll is
    // still the dog); everything else it finds itself.
    EXPECT_EQ(anim->Meshs().size(), 20u);
    for (const char* part : {"PieceEarL", "PieceEarR", "PieceSnout", "PieceNose"})
        EXPECT_TRUE(std::any_of(anim->Meshs().begin(), anim->Meshs().end(), [&](auto& m) { return m->GetGameObject()->Name() == part; }))
            << part;
    for (auto& m : anim->Meshs()) EXPECT_FALSE(m->Enabled()) << m->Name() << " shows only when the doll breaks";
    EXPECT_TRUE(Head()->IsVisible());
    std::vector<SkinnedMeshRenderer*> skins;
    doll->GetComponentsInChildren<SkinnedMeshRenderer>(skins);
    EXPECT_EQ(anim->SkinMeshs().size(), skins.size());
    // Twelve bodies and eleven joints fit a tree in which each body but the root hangs from one
    // joint.
    EXPECT_EQ(anim->Joints().size(), 11u);
    EXPECT_EQ(anim->Rgbodies().size(), 12u);
    EXPECT_TRUE(driver->Enabled());
    EXPECT_FLOAT_EQ(driver->PinPower(), 3);
    EXPECT_FLOAT_EQ(driver->PinDistanceFalloff(), 5);
    auto* animator = Find("Target")->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(static_cast<int>(LayerAnimator::Idle)), 1);
}

// A mesh list of 15 counts as not set and is filled from the hierarchy, while one of 16 is kept.
// The two sizes stand on either side of the threshold, so moving it by one fails a case.
TEST_F(DogDoll, AnEditorListAboveItsThresholdStaysAsSet) {
    struct Case {
        size_t authored;
        bool filled;
    } cases[] = {{15, true}, {16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authored);
        Place([&](AnimatorManager* a) {
            // The list repeats one renderer, and the kept list must still have 16 entries, so
            // duplicates are not removed.
            std::vector<Ref<MeshRenderer>> list(c.authored, Ref<MeshRenderer>(Head()));
            SetField(a, "_meshs", list);
        });
        size_t expected = c.filled ? static_cast<size_t>(MeshRenderersOnDoll()) : 16u;
        EXPECT_EQ(anim->Meshs().size(), expected);
    }
}

TEST_F(DogDoll, GrabbingLoosensThePinsAtOnceAndDraggingDropsTheIdlePose) {
    Place();
    auto* controller = doll->GetComponent<RagdollController>();
    auto* animator = Find("Target")->GetComponent<Animator>();
    Transform* chest = doll->GetTransform()->Find("Pelvis/Chest");
    // The grab starts at the chest's own place on the screen, so the pull comes from the 200 added
    // to x in the drags and not from a gap at the start.
    Vector3 screen = Camera::Main()->WorldToScreenPoint(chest->Position());
    controller->OnSelect(chest, {screen.x, screen.y, 0});
    // No frame has run since OnSelect, so the pins must loosen inside the call itself.
    EXPECT_FLOAT_EQ(driver->PinWeight(), 0.2f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1) << "not dragged yet";
    controller->OnDrag({screen.x + 200, screen.y, 0});
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 0);
    EXPECT_TRUE(animator->IsStopped());
    Vector3 before = chest->Position();
    // The pull covers the time from one drag update to the next: eleven updates, ten steps of it.
    for (int i = 0; i < 11; ++i) {
        controller->OnDrag({screen.x + 200, screen.y, 0});
        h->Frame(0.02);
    }
    // Just the direction and a small margin are checked, as the exact distance depends on the
    // physics.
    EXPECT_GT(chest->Position().x - before.x, 0.05f) << "pulled toward the finger";
}

// The delay is 0.3 s. The first check comes at about 0.25 s and the second at about 0.35 s, so a
// break that is early or late by more than about 0.05 s is noticed.
TEST_F(DogDoll, TheGenericKillFlashesAtOnceAndBreaksTheGreyDollAfterItsDelay) {
    Place();
    anim->AnimDestroy(0.3f);
    auto* flash = Find("Effects/HitDestroy")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(flash->IsPlaying());
    // The pins let go at once but the muscles keep half their strength until the break, when they
    // drop to 0 too.
    EXPECT_FLOAT_EQ(driver->PinWeight(), 0);
    EXPECT_FLOAT_EQ(driver->MuscleWeight(), 0.5f);
    h->RunFor(0.25, 0.02);
    EXPECT_TRUE(Find("Body")->ActiveSelf());
    EXPECT_FALSE(AllFree(anim->Joints()));
    h->RunFor(0.1, 0.02);
    EXPECT_FALSE(Find("Body")->ActiveSelf()) << "the smooth body is gone";
    for (auto& m : anim->Meshs()) EXPECT_TRUE(m->Enabled());
    // One colour step is 1/255, about 0.004, so a tolerance of 0.001 still tells 0xA3 from its
    // neighbours.
    EXPECT_NEAR(Head()->GetMaterial()->GetColor().r, 0xA3 / 255.0f, 1e-3f) << "grey head";
    EXPECT_NEAR(anim->Meshs()[0]->GetMaterial()->GetColor().r, 0x8E / 255.0f, 1e-3f) << "grey pieces";
    EXPECT_TRUE(AllFree(anim->Joints()));
    EXPECT_FLOAT_EQ(driver->MuscleWeight(), 0);
}

TEST_F(DogDoll, AnElectricShockFinishesFourSecondsLaterInRealTimeEvenUnderSlowMotion) {
    Place();
    // At a scale of 0.2 the 4.1 s run below make just 0.82 s of game time. A shock timed by game
    // time would need 20 s of real time, so it would still be going at the last checks.
    Time::SetTimeScale(0.2f);
    anim->AnimDestroyElectricShock(4);
    auto* sparks = Find("Effects/ElectricSockDogDoll")->GetComponent<ParticleSystem>();
    auto* animator = Find("Target")->GetComponent<Animator>();
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_TRUE(Find("Effects/BodySmoke")->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(4), 1);
    EXPECT_EQ(Head()->GetMaterial()->GetColor(), (Color{1, 1, 1, 1})) << "the flashing starts white";
    // The two runs stop at 3.9 s and 4.1 s, on either side of the 4 s asked for.
    h->RunFor(3.9, 0.05);
    EXPECT_FALSE(AllFree(anim->Joints()));
    EXPECT_FALSE(anim->Meshs()[0]->Enabled());
    h->RunFor(0.2, 0.05);
    EXPECT_TRUE(AllFree(anim->Joints()));
    for (auto& m : anim->Meshs()) {
        EXPECT_TRUE(m->Enabled());
        // The shock leaves the pieces black, where the generic kill leaves them grey.
        EXPECT_EQ(m->GetMaterial()->GetColor(), (Color{0, 0, 0, 1}));
    }
    for (auto& s : anim->SkinMeshs()) EXPECT_FALSE(s->Enabled());
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_FLOAT_EQ(driver->PinWeight(), 0);
    EXPECT_FLOAT_EQ(driver->MuscleWeight(), 0);
}

// Burning first freezes the bodies and sorts them by height, then chars the doll, and after a wait
// lets the bodies go one at a time from the front of that list. The sort must be stable, or limbs
// at equal heights would swap places.
TEST_F(DogDoll, BurningFreezesCharsAndReleasesTheLimbsBottomUpInListOrderAtEqualHeights) {
    Place();
    // Left and right limbs put at exactly the same height: the ties the order must keep.
    for (const char* side : {"Pelvis/UpperLeg_", "Pelvis/UpperLeg_L/LowerLeg_"}) {
        // The upper legs are levelled before the lower legs, which sit below them in the
        // hierarchy: moving an upper leg afterwards could shift the lower one again. The lower
        // right path is written out because both of its letters change.
        auto* left = Find(std::string(side) + "L")->GetComponent<Rigidbody>();
        auto* right = Find(std::string(side == std::string("Pelvis/UpperLeg_") ? "Pelvis/UpperLeg_R" : "Pelvis/UpperLeg_R/LowerLeg_R"))
                          ->GetComponent<Rigidbody>();
        Vector3 p = right->Position();
        right->SetPosition({p.x, left->Position().y, p.z});
    }
    // This is a copy of the list as it was before burning puts it in height order; the tie check
    // needs the old positions.
    std::vector<Ref<Rigidbody>> before = anim->Rgbodies();
    anim->AnimDestroyByFire();
    EXPECT_TRUE(Find("Effects/BurnDogDoll")->GetComponent<ParticleSystem>()->IsPlaying());
    const auto& order = anim->Rgbodies();
    ASSERT_EQ(order.size(), 12u);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_TRUE(order[i]->IsKinematic());
        if (i == 0) continue;
        float a = order[i - 1]->GetTransform()->Position().y, b = order[i]->GetTransform()->Position().y;
        EXPECT_LE(a, b);
        // The heights are compared exactly, so limbs that differ by a rounding error count as
        // different heights and needn't keep their list order.
        if (a == b) {
            auto at = [&](const Ref<Rigidbody>& r) { return std::find(before.begin(), before.end(), r) - before.begin(); };
            EXPECT_LT(at(order[i - 1]), at(order[i])) << "equal heights keep the list order";
        }
    }
    // The lowest two are the lower legs, level to within the rounding of their parents' poses.
    EXPECT_NEAR(order[0]->GetTransform()->Position().y, order[1]->GetTransform()->Position().y, 1e-5f);

    // The runs add up to 2.32 s for the charring check, 3.48 s for the last check that everything
    // is frozen, and 3.52 s after the short run, so the collapse is expected around 3.5 s.
    h->RunFor(2.0, 0.02);
    h->RunFor(0.32, 0.02);
    EXPECT_EQ(Head()->GetMaterial()->GetColor(), (Color{0, 0, 0, 1})) << "charred";
    // This is 1.16 s, which stops one 0.02 s step before the collapse is due.
    h->RunFor(1.5 - 0.32 - 0.02, 0.02);
    for (auto& rb : order) EXPECT_TRUE(rb->IsKinematic()) << "frozen until the collapse";
    h->RunFor(0.04, 0.02);
    // One limb every 0.07 s of game time, lowest first.
    for (int released = 1; released <= 3; ++released) {
        h->RunFor(0.07, 0.01);
        int dynamic = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            bool isDynamic = !order[i]->IsKinematic();
            dynamic += isDynamic;
            if (isDynamic) {
                // After round 1 just the bodies at 0 and 1 may be loose, after round 3 those at 0
                // to 3. A higher one being loose means the order was broken.
                EXPECT_LT(static_cast<int>(i), released + 1) << "released out of order";
            }
        }
        // The count may be off by one, because the rounds don't begin exactly at the collapse and
        // a release can fall on either side of a check.
        EXPECT_NEAR(dynamic, released, 1);
    }
    // Twelve releases 0.07 s apart take 0.84 s, and the rounds above used 0.21 s of it, so one
    // more second is enough for the rest.
    h->RunFor(1, 0.02);
    for (auto& rb : order) EXPECT_FALSE(rb->IsKinematic());
    EXPECT_TRUE(AllFree(anim->Joints()));
}

} // namespace
