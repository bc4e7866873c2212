/*
 * Tests the debug mode, the components that follow or set it, the platform switch and the
 * frame-rate counter. DebugManager keeps the mode in static state and announces every assignment
 * through onDebugModeChange; DebugSwitchActive shows or hides its object from that, and
 * DebugModeToggle writes the mode from a button or toggle. The build kind is a separate
 * Application flag, and IsDebugMode needs both. Objects whose fields matter at load time are built
 * from JSON by MakeAuthored.
 */
#include "Tessarine/Utils/DebugManager.h"
#include "Tessarine/Utils/DebugModeToggle.h"
#include "Tessarine/Utils/DebugSwitchActive.h"
#include "Tessarine/Utils/FPSCounter.h"
#include "Tessarine/Utils/PlatformCheckSwitchActive.h"

#include "platform/core/Scene.h"
#include "platform/core/TemplateLoader.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;
using namespace Tessarine::Utils;

namespace {

// An authored object, built as a screen loads it and put in the scene.
GameObject* MakeAuthored(const std::string& json) {
    // The built objects belong to this local scene; the caller gets a copy of the first root, made
    // by Instantiate, which is why its name ends in "(Clone)". A failed build fails the
    // expectation, and null is returned when no root came out.
    Scene holder("holder", "", false);
    std::vector<GameObject*> roots;
    std::string error;
    EXPECT_TRUE(TemplateLoader::Build(Json::parse(json), "test", holder, roots, error)) << error;
    return roots.empty() ? nullptr : Instantiate(roots[0]);
}

struct DebugFlagCase {
    DebugModeFlag flag;
    bool debugBuild;
    bool debugMode;
    bool expected;
};

// Every flag for both build kinds and both modes: a pure function, so a release CI covers the
// debug rows too.
TEST(DebugManager, CheckDebugFlagTable) {
    using F = DebugModeFlag;
    // DebugMode_DevBuild holds only when the build and the mode both do, while DevBuild and
    // DebugMode each look at one input. The value 5 behaves as Release or DebugMode: true in a
    // release build even with the mode off, but in a debug build only with it on.
    const DebugFlagCase cases[] = {
        {F::NotSet, false, false, false},
        {F::NotSet, false, true, false},
        {F::NotSet, true, false, false},
        {F::NotSet, true, true, false},
        {F::Release, false, false, true},
        {F::Release, false, true, true},
        {F::Release, true, false, false},
        {F::Release, true, true, false},
        {F::DevBuild, false, false, false},
        {F::DevBuild, false, true, false},
        {F::DevBuild, true, false, true},
        {F::DevBuild, true, true, true},
        {F::Always, false, false, true},
        {F::Always, false, true, true},
        {F::Always, true, false, true},
        {F::Always, true, true, true},
        {F::DebugMode, false, false, false},
        {F::DebugMode, false, true, true},
        {F::DebugMode, true, false, false},
        {F::DebugMode, true, true, true},
        {F::DebugMode_DevBuild, false, false, false},
        {F::DebugMode_DevBuild, false, true, false},
        {F::DebugMode_DevBuild, true, false, false},
        {F::DebugMode_DevBuild, true, true, true},
        // Other combinations: any bit that holds.
        {static_cast<F>(5), true, false, false},
        {static_cast<F>(5), true, true, true},
        {static_cast<F>(5), false, false, true},
        {static_cast<F>(7), true, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugManager::CheckDebugFlag(c.flag, c.debugBuild, c.debugMode), c.expected)
            << "flag " << static_cast<int>(c.flag) << " debug build " << c.debugBuild << " mode "
            << c.debugMode;
}

TEST(DebugManager, ModeStartsOffEveryRunAndEveryAssignmentIsAnnounced) {
    {
        // Lives in an inner block so that it is gone before `next` starts a second run in the same
        // process.
        Harness h;
        int calls = 0;
        DebugManager::onDebugModeChange.Add([&](bool) { ++calls; });
        DebugManager::SetDebugModeActive(true);
        // Assigns the value already set: it is announced again, hence two calls.
        DebugManager::SetDebugModeActive(true);
        EXPECT_EQ(calls, 2);
        Application::SetDebugBuild(false);
        EXPECT_FALSE(DebugManager::IsDebugMode());
        EXPECT_FALSE(DebugManager::CheckDebugFlag(DebugModeFlag::DebugMode_DevBuild))
            << "release build, mode on";
        // Only the build flag changes here; the mode has stayed on underneath, so IsDebugMode
        // becomes true again.
        Application::SetDebugBuild(true);
        EXPECT_TRUE(DebugManager::IsDebugMode());
        Application::SetDebugBuild(false);
        DebugManager::CurrentStageName = "Stage3";
        DebugManager::currentSeed = 42;
        EXPECT_EQ(DebugManager::LogCurrentGameDetail(), "Stage3-42");
    }
    Harness next;
    EXPECT_FALSE(DebugManager::DebugModeActive());
    // The handler added above captured `calls` by reference, and that variable no longer exists,
    // so the subscription must not reach the next run.
    EXPECT_EQ(DebugManager::onDebugModeChange.Count(), 0);
}

TEST(DebugManager, ASecondManagerGoesAndTheFirstSurvivesLoads) {
    Harness h;
    auto* parent = GameObject::Create("Parent");
    auto* first = GameObject::Create("First");
    // Placed under a parent on purpose, so the test can see the manager move itself to the root.
    first->GetTransform()->SetParent(parent->GetTransform());
    first->AddComponent<DebugManager>();
    auto* second = GameObject::Create("Second");
    second->AddComponent<DebugManager>();
    // By the end of this frame the second manager's whole object has gone, not just its component.
    h.Frame();
    EXPECT_EQ(DebugManager::Instance()->GetGameObject(), first);
    EXPECT_EQ(first->GetTransform()->Parent(), nullptr) << "moved to the root";
    EXPECT_EQ(first->GetScene(), h.GetEngine().DontDestroyScene());
    EXPECT_EQ(FindGameObject("Second"), nullptr);
}

class DebugSwitches : public ::testing::Test {
protected:
    // The build flag is static and would leak into later tests; wasDebug took its value when the
    // fixture was constructed, before the test body changed it.
    void TearDown() override { Application::SetDebugBuild(wasDebug); }
    GameObject* Switch(DebugSwitchActive::Modes mode, bool listen) {
        // The counter gives each switch in a test its own name, starting at Switch0, which the
        // invalid-mode test expects in the log.
        const std::string name = "Switch" + std::to_string(count++);
        // The mode is written as its number, so a value outside the enum can be loaded as well.
        return MakeAuthored(R"({"name": ")" + name +
                            R"(", "components": [{"type": "DebugSwitchActive", "mode": )" +
                            std::to_string(static_cast<int>(mode)) + R"(, "listenToDebugModeChange": )" +
                            (listen ? "true" : "false") + "}]}");
    }
    Harness h;
    bool wasDebug = Application::IsDebugBuild();
    int count = 0;
};

TEST_F(DebugSwitches, FollowTheModeInDebugBuildsEvenWhileHidden) {
    Application::SetDebugBuild(true);
    GameObject* modeOnly = Switch(DebugSwitchActive::Modes::ShowOnlyInDebugMode, true);
    GameObject* buildOnly = Switch(DebugSwitchActive::Modes::ShowInDebugBuild, true);
    GameObject* deaf = Switch(DebugSwitchActive::Modes::ShowOnlyInDebugMode, false);
    // No frame has run: the switches settle their state while being created.
    EXPECT_FALSE(modeOnly->ActiveSelf());
    EXPECT_TRUE(buildOnly->ActiveSelf());
    // modeOnly is inactive at this point, so its subscription has to outlast being hidden;
    // otherwise it could never come back.
    DebugManager::SetDebugModeActive(true);
    EXPECT_TRUE(modeOnly->ActiveSelf()) << "re-evaluated while it was hidden";
    EXPECT_TRUE(buildOnly->ActiveSelf()) << "a debug-build switch ignores the mode";
    EXPECT_FALSE(deaf->ActiveSelf()) << "not listening";
    DebugManager::SetDebugModeActive(false);
    EXPECT_FALSE(modeOnly->ActiveSelf());
    EXPECT_TRUE(buildOnly->ActiveSelf());

    Application::SetDebugBuild(false);
    // This assignment makes the listening switches look again, now with the build flag off.
    DebugManager::SetDebugModeActive(true);
    EXPECT_FALSE(modeOnly->ActiveSelf()) << "a release build has no debug mode";
    Destroy(modeOnly);
    // Destruction is carried out in this frame, so the announcement below comes after the switch
    // has gone.
    h.Frame();
    DebugManager::SetDebugModeActive(false); // the destroyed switch has unsubscribed
}

TEST_F(DebugSwitches, AnInvalidModeIsNamedWhenLoaded) {
    Switch(static_cast<DebugSwitchActive::Modes>(1), false);
    // Built as an instance of the authored object, hence its name.
    EXPECT_TRUE(h.Log().Contains("Field [mode] of Switch0(Clone) has invalid value [1]", LogType::Error));
}

TEST_F(DebugSwitches, TogglesAndButtonsSetTheMode) {
    // Set before the toggle exists and opposite to its authored `_isOn` of false, so a match can
    // only come from the toggle reading the mode at start.
    DebugManager::SetDebugModeActive(true);
    auto* toggle = MakeAuthored(R"({"name": "T", "components": [{"type": "Toggle", "_isOn": false},
                                   {"type": "DebugModeToggle", "uiType": 2}]})")
                       ->GetComponent<Toggle>();
    auto* b = GameObject::Create("B");
    auto* button = b->AddComponent<Button>();
    b->AddComponent<DebugModeToggle>(); // Button by default
    // Lets both components start, which is when the toggle takes over the mode.
    h.Frame();
    EXPECT_TRUE(toggle->IsOn()) << "shows the mode when it starts";
    toggle->SetIsOn(false);
    EXPECT_FALSE(DebugManager::DebugModeActive());
    // A press flips the current mode instead of setting a fixed one: off to on here, and back to
    // off with the next.
    button->Press();
    EXPECT_TRUE(DebugManager::DebugModeActive());
    button->Press();
    EXPECT_FALSE(DebugManager::DebugModeActive());
}

TEST_F(DebugSwitches, PlatformSwitchHidesOnListedPlatformsOnly) {
    // 13: this program's platform (Linux); 11: phones.
    auto* here = MakeAuthored(
        R"({"name": "Here", "components": [{"type": "PlatformCheckSwitchActive", "deactivePlatforms": [11, 13]}]})");
    // The same component without 13 in its list: 11 alone does not match, so this object stays
    // visible.
    auto* elsewhere = MakeAuthored(
        R"({"name": "Elsewhere", "components": [{"type": "PlatformCheckSwitchActive", "deactivePlatforms": [11]}]})");
    auto* p = here->GetComponent<PlatformCheckSwitchActive>();
    auto* q = elsewhere->GetComponent<PlatformCheckSwitchActive>();
    // The platform check has taken effect by the end of this frame, and Active() agrees with the
    // object's own state.
    h.Frame();
    EXPECT_FALSE(here->ActiveSelf());
    EXPECT_FALSE(p->Active());
    EXPECT_TRUE(elsewhere->ActiveSelf());
    EXPECT_TRUE(q->Active());
}

TEST_F(DebugSwitches, FpsCounterRefreshesEveryHalfSecondOfRealTime) {
    auto* go =
        MakeAuthored(R"({"name": "Fps", "id": "fps", "layer": "UI", "transform": {"type": "RectTransform"},
                               "components": [{"type": "Text"}, {"type": "FPSCounter", "fps": "#fps:Text"}]})");
    // The counter's "#fps:Text" reference points by id at the Text on its own object, so the
    // output is read from there.
    auto* text = go->GetComponent<Text>();
    auto* fps = go->GetComponent<FPSCounter>();
    Time::SetTimeScale(0.25f); // slow motion does not slow the frames
    // 1.2 s covers two half-second refreshes in real time. In game time it would be only 0.3 s,
    // too short for even one.
    h.RunFor(1.2, 1.0 / 30);
    EXPECT_NEAR(fps->LastFramerate(), 30, 1);
    EXPECT_EQ(text->GetText(), "FPS: 30");
    fps->ToggleFPS(false);
    // Switching the counter off clears the text inside the call, without waiting for a refresh.
    EXPECT_EQ(text->GetText(), "");
}

} // namespace
