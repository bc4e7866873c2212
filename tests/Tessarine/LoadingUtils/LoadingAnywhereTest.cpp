/*
 * Checks the loading overlay through LoadingAnywhere's static calls: how long it stays up, which
 * minimum time applies, and who gets called back when there is nothing to show or hide. Loading()
 * and the visible overlay are separate: the first ends with Hide, the second may linger until the
 * minimum has passed. The tests step the harness clock to tell the two apart.
 */
#include "Tessarine/LoadingUtils/LoadingAnywhere.h"
#include "Tessarine/LoadingUtils/LoadingScreen.h"

#include "platform/core/GameObject.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using Tessarine::Utils::LoadingAnywhere;
using Tessarine::Utils::LoadingScreen;

namespace {

class Loading : public ::testing::Test {
protected:
    // The cast gives null for a screen of another type.
    LoadingScreen* Overlay() { return dynamic_cast<LoadingScreen*>(LoadingAnywhere::GetCachedLoadingScreen("LoadingScreen")); }
    Harness h;
};

TEST_F(Loading, OverlayStaysUpForTheMinimumTimeButLoadingEndsAtOnce) {
    LoadingAnywhere::SetMinimumLoadTime(1);
    bool shown = false, hidden = false;
    LoadingAnywhere::Show("LoadingScreen", [&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(LoadingAnywhere::Loading());
    ASSERT_NE(Overlay(), nullptr);
    GameObject* go = Overlay()->LoadingObject();
    EXPECT_TRUE(go->ActiveSelf());
    // Time is counted from Show, not from Hide: 0.2 + 0.75 = 0.95 is still short of the one-second
    // minimum, and another 0.1 makes 1.05, past it.
    h.RunFor(0.2);
    LoadingAnywhere::Hide({}, [&] { hidden = true; });
    EXPECT_FALSE(LoadingAnywhere::Loading());
    EXPECT_FALSE(hidden);
    h.RunFor(0.75);
    EXPECT_TRUE(go->ActiveSelf());
    h.RunFor(0.1);
    EXPECT_TRUE(hidden) << "one second after Show";
    EXPECT_FALSE(go->ActiveSelf());

    // Made once and reused.
    LoadingAnywhere::Show();
    // Show without a name lands on the same overlay object, so no second one was built.
    EXPECT_EQ(Overlay()->LoadingObject(), go);
}

TEST_F(Loading, OwnMinimumWinsOverTheGlobalOne) {
    LoadingAnywhere::SetMinimumLoadTime(5);
    // Init creates the overlay without showing it, so its own minimum can be set before the first
    // Show.
    ASSERT_TRUE(LoadingAnywhere::Init());
    Overlay()->SetMinimumLoadingTime(0);
    LoadingAnywhere::Show();
    bool hidden = false;
    LoadingAnywhere::Hide("LoadingScreen", [&] { hidden = true; });
    EXPECT_TRUE(hidden) << "before Hide returns";
    // A negative value means the overlay has no minimum of its own, so the getter falls back to
    // the global 5. Zero is a real setting and lets Hide finish inside the call.
    Overlay()->SetMinimumLoadingTime(-1);
    EXPECT_FLOAT_EQ(Overlay()->MinimumLoadingTime(), 5);
}

TEST_F(Loading, HidingNothingCallsBackAndWarns) {
    bool hidden = false;
    // The callback runs even when there is nothing to hide, so a caller waiting on it is never
    // stuck. An empty name and an unknown name give different warnings.
    LoadingAnywhere::Hide({}, [&] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(h.Log().Contains("Hide failed. No loading screen is showing.", LogType::Warning));
    hidden = false;
    LoadingAnywhere::Hide("Nowhere", [&] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(h.Log().Contains(
        "cachedLoadingScreens does not contain key 'Nowhere'. Check if the loading screen has been initialized.",
        LogType::Warning));
    // A template that is not there cannot be shown, but the caller still goes on.
    bool shown = false;
    LoadingAnywhere::Show("Nowhere", [&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(LoadingAnywhere::Loading());
}

TEST_F(Loading, ProgressMovesTheBarAndTheOverlaySurvivesScreenLoads) {
    LoadingAnywhere::Show();
    Overlay()->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(Overlay()->GetProgress(), 0.4f);
    // The true also finds a bar on an inactive object.
    auto* bar = Overlay()->LoadingObject()->GetComponentInChildren<Slider>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->Value(), 0.4f);
    // Living in the engine's persistent scene is what keeps the overlay alive when a screen is
    // replaced.
    EXPECT_EQ(Overlay()->LoadingObject()->GetScene(), h.GetEngine().DontDestroyScene());
}

} // namespace
