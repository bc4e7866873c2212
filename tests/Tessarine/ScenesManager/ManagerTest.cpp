/*
 * Exercises the screen manager through whole frames: a base screen with pop-ups stacked over it,
 * fades between base screens, and a shield that blocks input while either is changing. A Load runs
 * through fade-out, scene loading and fade-in, and the tests stop the clock between these stages
 * to look at the manager object's state. Callbacks are read from a shared journal of
 * "Screen.Event" strings, written by the test screens, and from handlers added to the manager's
 * events. Timing matters throughout: some effects happen inside the call, others need the next
 * frame.
 */
#include "Tessarine/ScenesManager/Manager.h"

#include "Tessarine/ScenesManager/ActivateManagerCameraOnDestroy.h"
#include "Tessarine/ScenesManager/Controller.h"
#include "Tessarine/ScenesManager/ManagerObject.h"
#include "Tessarine/ScenesManager/ScreenFixture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/testing/Harness.h"
#include "platform/core/Layers.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using Tessarine::ScenesManager::Controller;
using Tessarine::ScenesManager::Manager;
using Tessarine::ScenesManager::ManagerObject;
using testsupport::ScreenAssets;
using testsupport::ScreenJournal;
using testsupport::TestScreen;
using State = ManagerObject::State;

namespace {

// Asks for a screen in the frame a fade-out ends, after the routines and before the load.
class LoadLate : public Component {
public:
    std::string target;
    void LateUpdate() override {
        // Acts only in the short SCENE_LOADING state, after the fade-out has ended and before the
        // requested scene arrives.
        if (target.empty() || Manager::Object()->GetState() != State::SCENE_LOADING) return;
        Manager::Load(target);
        // Clearing the target makes this a one-shot; otherwise it would ask again at the next
        // SCENE_LOADING, the one its own request leads to.
        target.clear();
    }
};

class ScreenStack : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Scene("A", ScreenAssets::Screen("A"));
        assets.Scene("B", ScreenAssets::Screen("B"));
        assets.Scene("C", ScreenAssets::Screen("C"));
    }
    // The engine opens A by itself, as the program opens its startup screen.
    void StartOn(const std::string& name) {
        ASSERT_TRUE(h.LoadScene(name));
        // Outlasts the fade-in, so a test starts with the shield off and the screen shown.
        h.RunFor(0.3);
    }
    static TestScreen* Find(const std::string& name) {
        // The true includes inactive screens, so null means the screen is really gone and not just
        // hidden. Look a screen up again after a switch, since the old pointer does not outlive
        // its scene.
        for (auto* s : FindObjectsOfType<TestScreen>(true))
            if (s->sceneName == name) return s;
        return nullptr;
    }
    // Counts exact matches since the journal was last cleared; a test that clears it midway counts
    // from there.
    static int Count(const std::string& entry) {
        auto& j = ScreenJournal();
        return static_cast<int>(std::count(j.begin(), j.end(), entry));
    }
    static ManagerObject* Obj() { return Manager::Object(); }

    Harness h;
    ScreenAssets assets;
};

TEST_F(ScreenStack, FirstSceneTheEngineOpensBecomesTheBaseAndFadesIn) {
    EXPECT_EQ(Manager::GetTopSceneSortOrder(), 0) << "empty stack";
    ASSERT_TRUE(h.LoadScene("A"));
    EXPECT_EQ(Manager::MainSceneName(), "A");
    EXPECT_EQ(Manager::StackCount(), 1);
    EXPECT_EQ(Manager::MainController(), Find("A"));
    // The screen is already the base and in the stack, but OnShown waits for the fade-in to end,
    // and the shield stays up until then.
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_FADE_IN);
    EXPECT_TRUE(Obj()->ShieldActive());
    EXPECT_EQ(Count("A.OnShown"), 0);
    h.RunFor(0.2);
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_OFF);
    EXPECT_FALSE(Obj()->ShieldActive());
    EXPECT_EQ(Count("A.OnShown"), 1);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST_F(ScreenStack, PopUpsStackInStepsOfTenAndTwoEarlyAddsShareAnOrder) {
    StartOn("A");
    Manager::Add("B");
    // The frame lets B register before C is requested, so C measures from B: 0 + 10 = 10 for B,
    // then 10 + 10 = 20 for C.
    h.Frame();
    EXPECT_EQ(Find("B")->GetCanvas()->SortingOrder(), 10);
    Manager::Add("C");
    h.Frame();
    EXPECT_EQ(Find("C")->GetCanvas()->SortingOrder(), 20);
    EXPECT_EQ(Manager::TopController(), Find("C"));
    EXPECT_EQ(Manager::GetTopSceneSortOrder(), 20);
    EXPECT_EQ(Manager::StackCount(), 3);

    // Two requests before the first pop-up has registered both measure from the same top.
    Manager::Load("A");
    // Long enough for fade-out, load and fade-in, which leaves A alone in the stack with order 0.
    // The two adds that follow each get 0 + 10 = 10.
    h.RunFor(0.5);
    Manager::Add("B");
    Manager::Add("C");
    h.Frame();
    EXPECT_EQ(Find("B")->GetCanvas()->SortingOrder(), 10);
    EXPECT_EQ(Find("C")->GetCanvas()->SortingOrder(), 10);
}

TEST_F(ScreenStack, BackKeyReachesTheTopScreenOnlyWhileTheShieldIsOff) {
    // Used at the end of the test, where loading it starts a fade.
    assets.Scene("Stay", ScreenAssets::Screen("Stay", 0, R"(, "keepOnBack": true)"));
    StartOn("A");
    Manager::Add("B");
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_ON) << "blocked until the pop-up has shown";
    h.KeyDown(KeyCode::Escape);
    h.Frame();
    h.KeyUp(KeyCode::Escape);
    h.Frame();
    // B registered and showed (no animation) in that frame's load, after the key was checked.
    EXPECT_EQ(Count("B.OnKeyBack"), 0);
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_OFF);

    // The shield is off now, so this press reaches B, whose default handling closes it. OnHidden
    // runs in the same frame, and the object is gone one frame later.
    h.KeyDown(KeyCode::Escape);
    h.Frame();
    h.KeyUp(KeyCode::Escape);
    EXPECT_EQ(Count("B.OnKeyBack"), 1);
    EXPECT_EQ(Count("B.OnHidden"), 1) << "the default closes the pop-up";
    h.Frame();
    EXPECT_EQ(Find("B"), nullptr);

    // Only the base is left. A gets the key and tries to close itself, which the manager refuses
    // with a log line, so the stack still holds one screen.
    h.KeyDown(KeyCode::Escape);
    h.Frame();
    h.KeyUp(KeyCode::Escape);
    EXPECT_TRUE(h.Log().Contains("Only added scene can be closed.", LogType::Log));
    EXPECT_EQ(Manager::StackCount(), 1);

    // During a fade the back key goes nowhere.
    Manager::Load("Stay");
    h.KeyDown(KeyCode::Escape);
    h.Frame();
    h.KeyUp(KeyCode::Escape);
    // The one count is from the press that was refused earlier; the press during the fade adds
    // nothing.
    EXPECT_EQ(Count("A.OnKeyBack"), 1);
}

TEST_F(ScreenStack, CanvasesGetTheUiCameraAndPopUpsADimmingBackdrop) {
    // Three canvases, one per rule: order 0 without a camera, order 5 without a camera, and one
    // that names the screen's own camera. The "#cam:Camera" references point at the Camera
    // component on the object with id "cam".
    assets.Scene("Cams", R"({"name": "Cams", "components": [{"type": "TestScreen", "sceneName": "Cams", "m_Camera": "#cam:Camera"}],
      "children": [
        {"name": "Main", "layer": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas", "_sortingOrder": 0}]},
        {"name": "Five", "id": "five", "layer": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas", "_sortingOrder": 5}]},
        {"name": "Own", "id": "own", "layer": "UI", "transform": {"type": "RectTransform"},
         "components": [{"type": "Canvas", "_sortingOrder": 0, "_worldCamera": "#cam:Camera"}]},
        {"name": "Camera", "id": "cam", "components": [{"type": "Camera"}]}
      ]})");
    StartOn("A");
    EXPECT_TRUE(Obj()->BgCamera()->ActiveSelf());
    Manager::Load("Cams");
    h.RunFor(0.5);
    auto* screen = Find("Cams");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Canvases().size(), 3u);
    Canvas* main = screen->Canvases()[0].Get();
    Canvas* five = screen->Canvases()[1].Get();
    Canvas* own = screen->Canvases()[2].Get();
    EXPECT_EQ(main->WorldCamera(), Obj()->UICamera());
    // The base screen adds 0, so an authored order of 5 stays 5.
    EXPECT_EQ(five->SortingOrder(), 5);
    EXPECT_EQ(five->WorldCamera(), Obj()->UICamera());
    EXPECT_EQ(own->WorldCamera(), screen->GetCamera()) << "a canvas with a camera keeps it";
    EXPECT_EQ(main->GetTransform()->Children().size(), 0u) << "a base screen gets no backdrop";
    EXPECT_FALSE(Obj()->BgCamera()->ActiveSelf()) << "the screen brings its own camera";
    // This component goes on the screen's own camera, and the background camera is expected to be
    // active again once that screen is gone.
    EXPECT_NE(screen->GetCamera()->GetGameObject()->GetComponent<Tessarine::ScenesManager::ActivateManagerCameraOnDestroy>(),
              nullptr);

    Manager::Add("B");
    h.Frame();
    Transform* popupCanvas = Find("B")->GetCanvas()->GetTransform();
    ASSERT_FALSE(popupCanvas->Children().empty());
    // The backdrop must be the canvas's first child, ahead of the pop-up's own content.
    GameObject* backdrop = popupCanvas->Children().front()->GetGameObject();
    EXPECT_EQ(backdrop->Name(), "Shield");
    EXPECT_EQ(backdrop->Layer(), LayerMask::UI);
    auto* image = backdrop->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.45f);
    auto* rect = dynamic_cast<RectTransform*>(backdrop->GetTransform());
    ASSERT_NE(rect, nullptr);
    // The offsets push the backdrop two units out past its anchors, here checked at the left and
    // at the top.
    EXPECT_FLOAT_EQ(rect->OffsetMin().x, -2);
    EXPECT_FLOAT_EQ(rect->OffsetMax().y, 2);

    // Leaving the screen with its own camera brings the background camera back.
    Manager::Load("A");
    h.RunFor(0.5);
    EXPECT_TRUE(Obj()->BgCamera()->ActiveSelf());
}

TEST_F(ScreenStack, ZeroFadeSwitchesWithoutOverlayAndShowsOnRegistration) {
    StartOn("A");
    // Set after StartOn, so the opening screen still faded in normally and only the switch to B
    // has no fade.
    Manager::SetSceneFadeDuration(0);
    // The payload is wrapped in std::string because any_cast needs the exact type; a bare literal
    // would be held as a const char pointer and the cast below would throw.
    Manager::Load("B", std::string("payload"));
    EXPECT_EQ(Count("A.OnHidden"), 1) << "fade-out ends at once";
    EXPECT_FALSE(Obj()->TransitionShield()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Obj()->ShieldActive());
    // With no fade-in to wait for, one frame covers loading, registration and OnShown, and it also
    // removes A.
    h.Frame();
    EXPECT_EQ(Count("B.OnShown"), 1) << "shown in the frame it registered";
    EXPECT_EQ(std::any_cast<std::string>(Find("B")->lastData), "payload");
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_OFF);
    EXPECT_EQ(Find("A"), nullptr);
}

TEST_F(ScreenStack, FadeOutHidesTheOldScreenThenTheNewOneFadesIn) {
    StartOn("A");
    std::vector<std::string> starts;
    Manager::onSceneLoadStart.Add([&](const std::string& n) { starts.push_back(n); });
    Manager::Load("B");
    // The event fires inside Load, before any of the fade has run.
    EXPECT_EQ(starts, std::vector<std::string>{"B"});
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_FADE_OUT);
    EXPECT_TRUE(Obj()->TransitionShield()->GetGameObject()->ActiveSelf());
    // Halfway through a fade-out of about 0.2 seconds the old screen must still be there and not
    // yet hidden. The next 0.1 ends the fade, and by then A is hidden and unloaded and B has begun
    // its fade-in.
    h.RunFor(0.1);
    EXPECT_EQ(Count("A.OnHidden"), 0);
    EXPECT_NE(Find("A"), nullptr);
    h.RunFor(0.1);
    EXPECT_EQ(Count("A.OnHidden"), 1);
    EXPECT_EQ(Find("A"), nullptr);
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_FADE_IN);
    h.RunFor(0.2);
    EXPECT_EQ(Count("B.OnShown"), 1);
    EXPECT_FALSE(Obj()->TransitionShield()->GetGameObject()->ActiveSelf()) << "overlay off once clear";
}

TEST_F(ScreenStack, ClosingAPopUpRefocusesTheScreenBelowOnceAfterItsCallbacks) {
    StartOn("A");
    std::vector<std::string> order;
    Manager::onSceneHidden.Add([&](Controller* c) { order.push_back("hidden " + c->SceneName()); });
    Manager::Add("B", {}, [&] { order.push_back("onShown"); }, [&] { order.push_back("onHidden"); });
    h.Frame();
    EXPECT_EQ(order, std::vector<std::string>{"onShown"});
    // Emptied so that the comparison below sees just what Close causes.
    ScreenJournal().clear();
    Manager::Close(Find("B"));
    // All of this happens inside Close, with no frame in between: the pop-up is hidden, the screen
    // below gets its focus back, and the pop-up's own onHidden runs before the manager-wide event.
    EXPECT_EQ(ScreenJournal(), (std::vector<std::string>{"B.OnHidden", "A.OnReFocus"}));
    EXPECT_EQ(order, (std::vector<std::string>{"onShown", "onHidden", "hidden B"}));
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_OFF);
    h.Frame();
    EXPECT_EQ(Find("B"), nullptr) << "unloaded";
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // Spare frames to show that the refocus does not repeat once the pop-up's scene has been
    // unloaded.
    h.Frames(3);
    EXPECT_EQ(Count("A.OnReFocus"), 1);
}

TEST_F(ScreenStack, ClosingTheBaseIsRefusedAndClosingAClosedScreenIsReported) {
    StartOn("A");
    Manager::Close(Find("A"));
    EXPECT_TRUE(h.Log().Contains("Only added scene can be closed.", LogType::Log));
    EXPECT_EQ(Manager::StackCount(), 1);
    EXPECT_EQ(Count("A.OnHidden"), 0);

    Manager::Add("B");
    h.Frame();
    TestScreen* b = Find("B");
    Manager::Close(b);
    Manager::Close(b); // same frame: the pop-up is still there, its scene is on its way out
    EXPECT_TRUE(h.Log().Contains("Close failed. Scene B (TestScreen) is already closed, this can lead to error.",
                                 LogType::Error));
    // The second Close is reported as an error but still goes through the hiding steps, so
    // OnHidden counts two. The stack must nevertheless drop by one only, back to the base.
    EXPECT_EQ(Count("B.OnHidden"), 2) << "the hide and its callbacks still run";
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_OFF);
    h.Frame();
    EXPECT_EQ(Find("B"), nullptr);
    EXPECT_EQ(Manager::StackCount(), 1);
    // The single error is the report from the second Close; trying to unload the scene twice would
    // have added another.
    EXPECT_EQ(h.Log().Count(LogType::Error), 1) << "no second unload error";
}

TEST_F(ScreenStack, AsyncLoadHoldsAtNinetyPercentUntilTheFadeOutEnds) {
    StartOn("A");
    std::vector<float> progress;
    int loaded = 0;
    // The last argument is a minimum time in milliseconds: the callback has not run at 0.25
    // seconds and has run at 0.35.
    Manager::LoadAsync("B", {}, [&] { ++loaded; }, [&](float p) { progress.push_back(p); }, 300);
    // Also holds if no progress has been reported yet.
    EXPECT_TRUE(std::all_of(progress.begin(), progress.end(), [](float p) { return p < 0.9f; }));
    EXPECT_EQ(loaded, 0) << "the minimum time runs from the end of loading";
    h.RunFor(0.25);
    EXPECT_EQ(loaded, 0);
    EXPECT_NE(Find("A"), nullptr);
    h.RunFor(0.1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Find("B"), nullptr) << "held until the fade-out is over";
    // The fade-out starts when the minimum ends, at about 0.3, and takes 0.2. At 0.35 B is
    // therefore still held back, and at 0.55 it is in. The fade-in then needs until about 0.7, and
    // the last step reaches 0.75.
    h.RunFor(0.2);
    EXPECT_NE(Find("B"), nullptr);
    EXPECT_EQ(Manager::MainController(), Find("B"));
    h.RunFor(0.2);
    EXPECT_EQ(Count("B.OnShown"), 1);

    // Without a minimum it goes on at once; a second one while the first waits is reported.
    Manager::LoadAsync("C", {}, [&] { ++loaded; });
    // The callback ran inside the call, taking the count from 1 to 2, while C itself still waits
    // for the fade-out.
    EXPECT_EQ(loaded, 2);
    // Asked for while C is held. The exception is logged, but the later request still wins, and A
    // ends up as the base.
    Manager::LoadAsync("A");
    EXPECT_TRUE(h.Log().Contains("Loading multiple scenes async at the same time is not supported.", LogType::Exception));
    h.RunFor(0.5);
    EXPECT_EQ(Manager::MainSceneName(), "A");
}

TEST_F(ScreenStack, MissingScreenChangesNothingAndTheShieldStaysOff) {
    StartOn("A");
    // Load, Add and LoadAsync each get a name with no scene file. They must refuse at the call,
    // before any fade or shield starts, which is why the state is checked without running a frame
    // first.
    Manager::Load("GamePlay");
    Manager::Add("NoSuchPopup");
    Manager::LoadAsync("../A");
    EXPECT_TRUE(h.Log().Contains("Scene 'GamePlay' couldn't be loaded because it does not exist (Scenes/GamePlay.json).",
                                 LogType::Error));
    EXPECT_TRUE(h.Log().ContainsSubstring("Scene 'NoSuchPopup' couldn't be loaded"));
    EXPECT_TRUE(h.Log().ContainsSubstring("Scene '../A' couldn't be loaded"));
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_OFF);
    EXPECT_FALSE(Obj()->ShieldActive());
    // Time passes to show that nothing was left pending that could still replace A.
    h.RunFor(0.5);
    EXPECT_EQ(Manager::MainSceneName(), "A");
    EXPECT_EQ(Count("A.OnHidden"), 0);
    EXPECT_NE(Find("A"), nullptr);
    ASSERT_NE(Manager::GetSceneData("A", false), nullptr) << "the open screen's data is kept";
}

TEST_F(ScreenStack, BrokenScreenFadesBackToTheOneOnScreen) {
    // The scene file exists, so unlike a missing screen it passes the first check and the fade-out
    // runs. It fails while being built, on the unknown component type.
    assets.Scene("Broken", R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})");
    StartOn("A");
    Manager::Load("Broken");
    h.RunFor(0.5);
    EXPECT_TRUE(h.Log().ContainsSubstring("Scene 'Broken' couldn't be loaded"));
    EXPECT_EQ(Manager::MainSceneName(), "A");
    // After the failure the manager must still fade back in; otherwise the overlay and shield
    // would stay over A, which is still the base.
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_OFF);
    EXPECT_FALSE(Obj()->TransitionShield()->GetGameObject()->ActiveSelf());
}

TEST_F(ScreenStack, TwoLoadsDuringOneFadeLoadOnlyTheLatest) {
    StartOn("A");
    int loads = 0;
    Manager::onSceneLoaded.Add([&](Controller*) { ++loads; });
    Manager::Load("B");
    // Well inside the 0.2 second fade-out, so C replaces B before B has started to load. One fade
    // runs its course, and A is hidden once.
    h.RunFor(0.05);
    Manager::Load("C");
    h.RunFor(0.6);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Manager::MainSceneName(), "C");
    EXPECT_EQ(Find("B"), nullptr);
    EXPECT_EQ(Count("A.OnHidden"), 1);

    // A request made after the fade-out ended but before its screen arrived still wins.
    auto* late = GameObject::Create("Late")->AddComponent<LoadLate>();
    // The helper is created while C is the base and must outlive C's scene, or it would be gone
    // before it could make its request.
    DontDestroyOnLoad(late->GetGameObject());
    late->target = "B";
    ScreenJournal().clear();
    Manager::Load("A");
    // Covers two fade-outs and one fade-in, about 0.2 + 0.2 + 0.2 = 0.6 seconds. The first ends
    // A's request, the helper then asks for B, A arrives while B's fade-out runs, and B replaces
    // it.
    h.RunFor(0.8);
    EXPECT_EQ(Manager::MainSceneName(), "B");
    EXPECT_NE(Find("B"), nullptr);
    EXPECT_EQ(Find("A"), nullptr);
    EXPECT_EQ(Count("A.OnShown"), 0) << "A arrived under B's fade-out";
    EXPECT_EQ(Count("B.OnShown"), 1);
    EXPECT_EQ(Obj()->GetState(), State::SHIELD_OFF);
}

} // namespace
