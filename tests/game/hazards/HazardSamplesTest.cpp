// The sample scenes of the hazards, played headless without a level: each shows its effect
// happen (a log line, a state) within a few seconds of game time.
#include "game/doll/RagdollController.h"
#include "game/hazards/ActiveFire.h"
#include "game/hazards/CannonFire.h"
#include "game/hazards/CreateWall.h"
#include "game/hazards/HammerAction.h"
#include "game/hazards/MicrowaveBehavior.h"
#include "game/hazards/SwitchAction.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Each test gets a fresh fixture, and so a Harness of its own. A test calls Open first, because
// only Open sets doll, and then lets game time run until a log line or a state shows the hazard's
// effect.
class HazardSample : public ::testing::Test {
protected:
    void Open(const std::string& scene) {
        Resources::UnloadUnusedAssets();
        ASSERT_TRUE(h.LoadScene("Samples/" + scene)) << scene;
        h.Frame(); // everything has started
        GameObject* go = FindGameObject("DogDoll");
        ASSERT_NE(go, nullptr);
        doll = go->GetComponent<RagdollController>();
    }
    void TearDown() override { Resources::UnloadUnusedAssets(); }
    // Compares whole messages, so a longer line that merely contains the text is not counted and
    // trailing spaces matter. Nothing here clears the log, so the count runs from the start of the
    // test.
    int Logged(const std::string& line) {
        int n = 0;
        for (auto& m : h.Log().Messages())
            n += m.message == line;
        return n;
    }
    // Null both when no object has the name and when the object holds no T, so one check covers
    // both cases.
    template <class T> T* Find(const char* name) const {
        GameObject* go = FindGameObject(name);
        return go ? go->GetComponentInChildren<T>(true) : nullptr;
    }
    // Runs until the doll hands its win off, at most `seconds` of game time.
    bool DollWins(double seconds) {
        return h.RunUntil([&] { return Logged("Dispatch ") > 0; }, seconds);
    }

    Harness h;
    RagdollController* doll = nullptr;
};

TEST_F(HazardSample, FireCatchesFromTheDollAndBurnsIt) {
    Open("HazardFire");
    EXPECT_EQ(Logged("GameOBjectCampfire"), 1);
    auto* campfire = Find<ActiveFire>("Campfire");
    ASSERT_NE(campfire, nullptr);
    ASSERT_FALSE(campfire->FireFXs().empty());
    h.RunFor(1);
    EXPECT_TRUE(campfire->FireFXs()[0]->IsPlaying());
    EXPECT_TRUE(h.Log().ContainsSubstring("Fire touched by LowerLeg"))
        << "the doll's landing lit the campfire";
    EXPECT_TRUE(Find<ActiveFire>("FlameThrower")->FireFXs()[0]->IsPlaying());
    // These three seconds come on top of the second already run, so the burn has about four
    // seconds in all.
    EXPECT_TRUE(h.RunUntil([&] { return Logged("Burn Destroy") > 0; }, 3));
}

TEST_F(HazardSample, CampfireBurnsBeforeAnythingTouchesIt) {
    // Looked at as soon as the scene is in place, before a physics step could let anything land.
    Resources::UnloadUnusedAssets();
    // Loads the scene directly because Open also plays a frame, in which the doll could move.
    // Hence doll stays null in this test.
    ASSERT_TRUE(h.LoadScene("Samples/HazardFire"));
    auto* campfire = Find<ActiveFire>("Campfire");
    ASSERT_NE(campfire, nullptr);
    ASSERT_GE(campfire->FireFXs().size(), 2u);
    for (auto& fx : campfire->FireFXs())
        EXPECT_TRUE(fx->IsPlaying()) << fx->GetGameObject()->Name();
}

TEST_F(HazardSample, GasDrumBlowsTheDollAway) {
    Open("HazardGasDrum");
    EXPECT_TRUE(h.RunUntil([&] { return Logged("Explosion Destroy") > 0; }, 3));
    // A new limit of three seconds starts after the explosion kill. DollWins reads the whole log,
    // so a hand-off that came earlier counts too.
    EXPECT_TRUE(DollWins(3));
}

TEST_F(HazardSample, CannonFiresOnceItsWallStandsAndHitsTheDoll) {
    Open("HazardCannon");
    auto* wall = Find<CreateWall>("BrickWall");
    auto* cannon = Find<CannonFire>("Cannon");
    ASSERT_TRUE(wall && cannon);
    // The wall's state means something only at the moment of the shot, so the test stops here if
    // the shot never comes. A later look at the wall could miss a cannon that fired too early.
    ASSERT_TRUE(h.RunUntil([&] { return cannon->IsFired(); }, 3));
    EXPECT_TRUE(wall->IsBuilt()) << "fired before its wall was complete";
    EXPECT_EQ(Logged("Fire Canon"), 1);
    for (auto& brick : wall->_brickObjs)
        EXPECT_FALSE(brick->IsKinematic());
    EXPECT_TRUE(h.RunUntil([&] { return doll->IsDestroy(); }, 3));
}

TEST_F(HazardSample, GunShootsTheDoll) {
    Open("HazardGun");
    EXPECT_TRUE(h.RunUntil([&] { return Logged("Touch Destroy") > 0; }, 4));
}

TEST_F(HazardSample, MicrowaveShutsCooksAndOpens) {
    Open("HazardMicrowave");
    auto* oven = Find<MicrowaveBehavior>("Microwave");
    ASSERT_NE(oven, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return oven->IsTrigger(); }, 1));
    EXPECT_TRUE(doll->GetTransform()->IsChildOf(oven->GetTransform()));
    // The kill comes about a second after the doll goes in, not at once, so two seconds leave room
    // for it.
    EXPECT_TRUE(h.RunUntil([&] { return Logged("Burn Destroy") > 0; }, 2));
    EXPECT_TRUE(DollWins(8));
}

TEST_F(HazardSample, SawCutsTheDoll) {
    Open("HazardSaw");
    EXPECT_TRUE(h.RunUntil([&] { return Logged("Touch Destroy") > 0; }, 6));
}

TEST_F(HazardSample, HammerSoundsFromItsClipAndHitsTheDoll) {
    Open("HazardHammer");
    auto* hammer = Find<HammerAction>("Hammer");
    ASSERT_NE(hammer, nullptr);
    EXPECT_TRUE(h.RunUntil([&] { return hammer->Blows() > 0; }, 1))
        << "the swing's event never called SoundHammer";
    EXPECT_TRUE(h.RunUntil([&] { return Logged("Touch Destroy") > 0; }, 3));
}

// The swing is posed at the physics steps: the head comes down on the doll at the same step
// whatever the frame rate.
TEST(HazardSampleRates, TheHammerStrikesAtTheSameStepAtAnyFrameRate) {
    std::vector<std::uint64_t> strikes;
    for (double frameTime : {1.0 / 30, 1.0 / 60, 1.0 / 120}) {
        Resources::UnloadUnusedAssets();
        Harness::Options options;
        options.frameTime = frameTime;
        auto h = std::make_unique<Harness>(options);
        ASSERT_TRUE(h->LoadScene("Samples/HazardHammer"));
        h->Frame();
        GameObject* go = FindGameObject("DogDoll");
        ASSERT_NE(go, nullptr);
        auto* doll = go->GetComponent<RagdollController>();
        GameObject* hammer = FindGameObject("Hammer");
        ASSERT_NE(hammer, nullptr);
        auto* swing = hammer->GetComponentInChildren<Animator>();
        ASSERT_NE(swing, nullptr);
        // At 30 fps a frame is longer than a 0.02 s physics step, so the run can end a step or
        // more after the kill. That is why the strike is taken from KillStep and not from the step
        // count at this point.
        ASSERT_TRUE(h->RunUntil([&] { return doll->KillKind() != DestroyStatement::None; }, 3)) << frameTime;
        // Steps since the swing began, from how far it has played.
        const auto played =
            static_cast<std::uint64_t>(std::lround(swing->CurrentStateTime(0) / Time::FixedDeltaTime()));
        // The count above is rounded to the nearest step, and this makes sure the rounding hid
        // nothing: a swing posed 10.5 steps in would be half a step off and fail.
        EXPECT_NEAR(swing->CurrentStateTime(0), played * Time::FixedDeltaTime(), 1e-4)
            << "posed by whole steps";
        // The swing began at the current step count less the steps played, and the strike is
        // measured from there. With 40 steps counted, 38 played and the kill at step 39, it began
        // at step 2 and struck after 37.
        strikes.push_back(doll->KillStep() - (Time::FixedStepCount() - played));
        h.reset();
    }
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(strikes[0], strikes[1]) << "at 30 fps";
    EXPECT_EQ(strikes[2], strikes[1]) << "at 120 fps";
}

TEST_F(HazardSample, SwitchDropsItsWeightOnTheDoll) {
    Open("HazardSwitch");
    auto* sw = Find<SwitchAction>("Switch");
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return sw->IsActivated(); }, 2));
    EXPECT_TRUE(h.RunUntil([&] { return Logged("Touch Destroy") > 0; }, 3));
}

} // namespace
