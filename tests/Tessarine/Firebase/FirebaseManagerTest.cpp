/*
 * Takes FirebaseManager through its dependency check with a scripted Firebase app and checks what
 * reaches the analytics and crash reporting doubles. Making a manager starts the check, and Answer
 * ends it with a chosen status and runs the frame in which readiness becomes known. Readiness has
 * three states: unset while the check runs or after it has failed, and otherwise true or false.
 * The logging functions pass events on when it is true and drop them in the other two states. The
 * last test uses the local services instead and reads the events back from their store file.
 */
#include "Tessarine/Firebase/FirebaseManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/sdk/local/EventStore.h"
#include "platform/sdk/local/LocalSdk.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace platform;
using platform::sdk::DependencyStatus;
using platform::sdk::Parameter;
using platform::sdk::Sdk;
using testsupport::RecordingAnalytics;
using testsupport::RecordingCrashReporting;
using testsupport::ScriptedFirebaseApp;

namespace {

class FirebaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Name checks report only in debug builds, so the fixture turns that mode on and keeps the
        // old value for TearDown.
        _wasDebug = Application::IsDebugBuild();
        Application::SetDebugBuild(true);
        Sdk::Use(analytics);
        Sdk::Use(crash);
        Sdk::Use(app);
    }
    void TearDown() override { Application::SetDebugBuild(_wasDebug); }

    FirebaseManager* MakeManager(const std::string& name = "FirebaseManager") {
        return GameObject::Create(name)->AddComponent<FirebaseManager>();
    }
    // Answers the pending dependency check and runs the frame that takes it in.
    void Answer(DependencyStatus status = DependencyStatus::Available) {
        // A fatal assertion returns from this helper only, so the calling test carries on after a
        // failed answer.
        ASSERT_TRUE(app->Answer(status));
        h.Frame();
    }

    Harness h;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingCrashReporting> crash = std::make_shared<RecordingCrashReporting>();
    std::shared_ptr<ScriptedFirebaseApp> app = std::make_shared<ScriptedFirebaseApp>();

private:
    bool _wasDebug = false;
};

TEST_F(FirebaseManagerTest, NameCheckFollowsTheServiceRules) {
    MakeManager();
    Answer();
    // Each pair sits on both sides of a limit: 40 characters pass and 41 fail for names, 100 pass
    // and 101 fail for values.
    const std::string name40(40, 'n'), name41(41, 'n'), value100(100, 'v'), value101(101, 'v');
    struct Case {
        std::string name, param, value;
        bool valid;
        std::string error; // the reported argument error, or empty
    };
    // An empty param means that only the event name is under test, and an empty value is allowed.
    // The rows show that a name needs at least two characters (a fails, a1 passes), must not start
    // with a digit, and must not contain a hyphen or a blank. Parameter names follow the same
    // length and character rules, as p and the 41-character name show.
    const Case cases[] = {
        {name40, "", "", true, ""},
        {name41, "", "", false, "Event '" + name41 + "', '' name exceeds 40 characters"},
        {"ok_name", name41, "", false, "Event 'ok_name', '" + name41 + "' name exceeds 40 characters"},
        {"ok_name", "pv", value100, true, ""},
        {"ok_name", "pv", value101, false,
         "Event 'ok_name', 'pv', param value '" + value101 + "' exceeds 100 characters"},
        {"ok_name", "p", "", false, "Event 'ok_name' with param 'p' contains invalid characters"},
        {"a", "", "", false, "Event 'a' with param '' contains invalid characters"},
        {"a1", "", "", true, ""},
        {"Hint_Tap", "stage_id", "", true, ""},
        {"1a", "", "", false, "Event '1a' with param '' contains invalid characters"},
        {"a-b", "", "", false, "Event 'a-b' with param '' contains invalid characters"},
        {"ok_name", "bad param", "", false,
         "Event 'ok_name' with param 'bad param' contains invalid characters"},
    };
    for (const auto& c : cases) {
        // Clearing per row keeps a message from an earlier row from satisfying or spoiling the
        // checks of this one.
        h.Log().Clear();
        EXPECT_EQ(FirebaseManager::CheckEventNameValid(c.name, c.param, c.value), c.valid)
            << c.name << "/" << c.param;
        if (c.error.empty())
            EXPECT_EQ(h.Log().Count(LogType::Exception), 0) << c.name;
        else
            EXPECT_TRUE(h.Log().Contains(c.error, LogType::Exception)) << c.error;
    }
    // Reported to crash reporting too, and the event still goes out.
    FirebaseManager::LogEvent("a-b");
    // Calling back() on an empty list is undefined, so the test stops here if the event was not
    // recorded.
    ASSERT_FALSE(analytics->Events().empty());
    EXPECT_EQ(analytics->Events().back().Name, "a-b");
    EXPECT_EQ(crash->Lines().back(), "non_fatal Event 'a-b' with param '' contains invalid characters");
}

TEST_F(FirebaseManagerTest, NameCheckIsOffInReleaseBuilds) {
    Application::SetDebugBuild(false);
    MakeManager();
    // The name breaks two rules, the leading digit and the hyphen, and still passes. The manager's
    // check has not been answered, so the name check does not depend on readiness.
    EXPECT_TRUE(FirebaseManager::CheckEventNameValid("1-bad", "", ""));
    EXPECT_EQ(h.Log().Count(LogType::Exception), 0);
}

TEST_F(FirebaseManagerTest, CallsBeforeTheCheckEndsAreDroppedWithOneNotSetError) {
    MakeManager();
    FirebaseManager::LogEvent("Hint_Tap");
    FirebaseManager::LogEvent("Hint_Tap", "stage_id", 3);
    FirebaseManager::LogEvent("Hint_Tap", "stage_id", std::string("3"));
    FirebaseManager::LogScreenView("Main");
    FirebaseManager::LogCrashlytics("line");
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_TRUE(crash->Lines().empty());
    // Five calls met the unset state, but the error about it is logged once and not per call.
    EXPECT_EQ(h.Log().Count(LogType::Error), 1);
    EXPECT_TRUE(h.Log().Contains("Firebase ready hasn't been set. Check if a firebase instance existed.",
                                 LogType::Error));
    int notReady = 0;
    for (auto& m : h.Log().Messages())
        notReady += m.message == "Firebase not ready";
    EXPECT_EQ(notReady, 3)
        << "the text, no-parameter and screen-view calls say so; the integer one is silent";

    Answer();
    FirebaseManager::LogEvent("Hint_Tap", "stage_id", 3);
    // One event and not four: what was logged before readiness is gone for good, not queued and
    // sent later.
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(analytics->Events()[0].Parameters, (std::vector<Parameter>{Parameter("stage_id", 3)}));
}

TEST_F(FirebaseManagerTest, ReadinessReachesWaitersOnceAndLateWaitersAtOnce) {
    MakeManager();
    std::vector<bool> early, late;
    // The handler is registered before the check has ended, so it is stored and called from the
    // frame inside Answer. The notification has no sender, hence the null check.
    FirebaseManager::CheckWaitForReady([&](Object* sender, bool ready) {
        EXPECT_EQ(sender, nullptr);
        early.push_back(ready);
    });
    h.Frame();
    EXPECT_TRUE(early.empty()) << "the check has not ended";
    EXPECT_FALSE(FirebaseManager::FirebaseReady());
    Answer();
    EXPECT_EQ(early, std::vector<bool>{true});
    EXPECT_TRUE(FirebaseManager::FirebaseReady());
    FirebaseManager::CheckWaitForReady([&](Object*, bool ready) { late.push_back(ready); });
    // No frame runs between the registration and this line, so the handler must have been called
    // inside CheckWaitForReady.
    EXPECT_EQ(late, std::vector<bool>{true}) << "answered at once with the stored result";
    // Further frames must not repeat the notification; only a new check may.
    h.Frames(3);
    EXPECT_EQ(early.size(), 1u);

    // A repeated check raises the notification again for the handlers that stayed.
    FirebaseManager::CheckGooglePlayService();
    Answer(DependencyStatus::UnavailableMissing);
    EXPECT_EQ(early, (std::vector<bool>{true, false}));
    EXPECT_TRUE(
        h.Log().Contains("Could not resolve all Firebase dependencies: UnavailableMissing", LogType::Error));
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesAnswerFalse) {
    MakeManager();
    std::vector<bool> got;
    FirebaseManager::CheckWaitForReady([&](Object*, bool ready) { got.push_back(ready); });
    // An unavailable status is still an answer: waiters are told false. A check that fails with an
    // exception is different and tells them nothing.
    Answer(DependencyStatus::UnavailableDisabled);
    EXPECT_EQ(got, std::vector<bool>{false});
    EXPECT_TRUE(
        h.Log().Contains("Could not resolve all Firebase dependencies: UnavailableDisabled", LogType::Error));
    // The dependency message above was itself an error, so the log is emptied before errors are
    // counted again.
    h.Log().Clear();
    FirebaseManager::LogEvent("Hint_Tap");
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_EQ(h.Log().Count(LogType::Error), 0) << "the check has ended, so no 'not set' error";
    EXPECT_TRUE(h.Log().Contains("Firebase not ready", LogType::Log));
}

TEST_F(FirebaseManagerTest, AFailedCheckLeavesReadinessUnsetAndTellsNobody) {
    MakeManager();
    bool called = false;
    FirebaseManager::CheckWaitForReady([&](Object*, bool) { called = true; });
    // The scripted app is answered directly here, because the Answer helper can pass a status but
    // not an exception.
    ASSERT_TRUE(app->Answer(
        ScriptedFirebaseApp::Result::Failed(std::make_exception_ptr(std::runtime_error("boom")))));
    h.Frame();
    EXPECT_FALSE(called);
    EXPECT_TRUE(h.Log().Contains("Firebase dependency check failed: boom", LogType::Exception));
    // Readiness is still unset after the failure, so this call logs the same error as one made
    // while the check is running.
    FirebaseManager::LogEvent("Hint_Tap");
    EXPECT_TRUE(h.Log().Contains("Firebase ready hasn't been set. Check if a firebase instance existed.",
                                 LogType::Error));
}

TEST_F(FirebaseManagerTest, ASecondManagerDestroysItselfWithoutASecondCheck) {
    auto* first = MakeManager("first");
    // The Ref shows the destruction without touching a dead object. A check count of one proves
    // that the second manager went before it could start its own.
    Ref<GameObject> second(MakeManager("second")->GetGameObject());
    h.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(app->Checks(), 1);
    EXPECT_EQ(FirebaseManager::instance(), first);
}

TEST_F(FirebaseManagerTest, InstanceComesFromTheTemplateOrWarnsWhenItIsMissing) {
    // No manager exists yet, so this access has to make one from the template asset.
    FirebaseManager* made = FirebaseManager::instance();
    ASSERT_NE(made, nullptr);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that allows a suffix after the template's name.
    EXPECT_EQ(made->GetGameObject()->Name().rfind("FirebaseManager", 0), 0u);
    EXPECT_EQ(FirebaseManager::instance(), made);
    EXPECT_EQ(app->Checks(), 1);
    // The manager is removed at once, so the next access has to look for the template again
    // instead of returning this one.
    DestroyImmediate(made->GetGameObject());

    Resources::SetAssetRoot(h.DataDir()); // nothing authored there
    // The first half of the test has already loaded the template, so unused assets are unloaded
    // before the lookup under the empty root.
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(FirebaseManager::instance(), nullptr);
    EXPECT_TRUE(h.Log().Contains(
        "FirebaseManager not found in Resources. Please import Firebase Manager's extra files.",
        LogType::Warning));
    // The asset root is static state, so it is reset for the tests that follow.
    Resources::SetAssetRoot({});
}

TEST_F(FirebaseManagerTest, OperationsReachTheirServicesWhenReady) {
    MakeManager();
    Answer();
    FirebaseManager::LogEvent("Gameplay_Start");
    FirebaseManager::LogEvent("Gameplay_Start", "stage_id", 7);
    FirebaseManager::LogEvent("Level_Time", "seconds", 2.5);
    FirebaseManager::LogGameEvent("step", "intro");
    FirebaseManager::LogEvent("Multi", {Parameter("a", "x"), Parameter("b", 2), Parameter("c", 0.5)});
    FirebaseManager::LogScreenView("GamePlay");
    FirebaseManager::SetUserProperties("skin", "dog");
    FirebaseManager::SetCustomKey("level", "3");
    FirebaseManager::LogCrashlytics("restarting level");
    // The second argument keeps the exception off the console while crash reporting still gets it.
    // Leaving it out, as further down, writes to both.
    FirebaseManager::LogException(std::runtime_error("bad state"), false);

    auto events = analytics->Events();
    // Six events come from five event calls and one screen view. The user property is kept apart
    // from them, and the key, the log line and the exception go to crash reporting.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_TRUE(events[0].Parameters.empty());
    EXPECT_EQ(events[1].Parameters, (std::vector<Parameter>{Parameter("stage_id", 7)}));
    EXPECT_EQ(events[2].Parameters, (std::vector<Parameter>{Parameter("seconds", 2.5)}));
    // LogGameEvent takes no event name; the fixed name is game_event_release even though the
    // fixture runs as a debug build.
    EXPECT_EQ(events[3].Name, "game_event_release");
    EXPECT_EQ(events[3].Parameters, (std::vector<Parameter>{Parameter("step", "intro")}));
    EXPECT_EQ(events[4].Parameters.size(), 3u);
    EXPECT_EQ(events[5].Name, "screen_view");
    // The caller passed only GamePlay; the screen_class entry is added on the way.
    EXPECT_EQ(events[5].Parameters, (std::vector<Parameter>{Parameter("screen_name", "GamePlay"),
                                                            Parameter("screen_class", "Main")}));
    EXPECT_EQ(analytics->Properties(), (std::vector<std::pair<std::string, std::string>>{{"skin", "dog"}}));
    EXPECT_EQ(crash->Lines(),
              (std::vector<std::string>{"key level=3", "log restarting level", "non_fatal bad state"}));
    EXPECT_EQ(h.Log().Count(LogType::Exception), 0) << "not written to the console when asked not to";
    FirebaseManager::LogException(std::runtime_error("shown"));
    EXPECT_TRUE(h.Log().Contains("shown", LogType::Exception));
}

TEST_F(FirebaseManagerTest, DebugEchoWritesEachEventToTheConsole) {
    // The echo is a field of the component, so it is set on the instance before the events are
    // logged.
    MakeManager()->logConsolePlayerDebug = true;
    Answer();
    FirebaseManager::LogEvent("Hint_Tap", "stage_id", 3);
    FirebaseManager::LogEvent("Hint_Tap");
    EXPECT_TRUE(h.Log().Contains("<color=yellow>firebase log:</color> Hint_Tap, stage_id, 3", LogType::Log));
    // A call without a parameter leaves both places empty, so the line ends in two bare commas.
    EXPECT_TRUE(h.Log().Contains("<color=yellow>firebase log:</color> Hint_Tap, , ", LogType::Log));
}

TEST_F(FirebaseManagerTest, EventsMayBeLoggedFromWorkerThreads) {
    MakeManager();
    // Readiness is settled before the threads start, so no event can be dropped for coming too
    // early.
    Answer();
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([t] {
            // The thread number is captured by value because the loop goes on changing it. With t
            // * 100 + i the four workers send the distinct values 0 to 399.
            for (int i = 0; i < 100; ++i)
                FirebaseManager::LogEvent("ad_paid", "index", t * 100 + i);
        });
    // All workers are joined before the count is taken, so the recording is complete when it is
    // read.
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(analytics->Events().size(), 400u);
}

// The local stand-ins end to end: the dependency check, then the event in the store.
TEST(FirebaseManagerLocal, EventsOfAnOrderlyRunAreInTheStore) {
    // No doubles are registered here, so the manager talks to the local services and the check
    // ends by itself within the frames run below.
    Harness h;
    GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    ASSERT_TRUE(h.RunUntil([] { return FirebaseManager::FirebaseReady(); }, 1.0));
    for (int i = 0; i < 3; ++i)
        FirebaseManager::LogEvent("Gameplay_Start", "stage_id", i + 1);
    FirebaseManager::LogScreenView("Main");
    // The engine is shut down before the file is opened, so the store is read after the run has
    // ended in an orderly way.
    h.GetEngine().Shutdown();

    std::vector<platform::sdk::StoredEvent> stored;
    std::string error;
    ASSERT_TRUE(platform::sdk::ReadSqliteEvents(
        h.DataDir() / platform::sdk::LocalSdk::EVENT_STORE_FILE, std::nullopt,
        [&](const platform::sdk::StoredEvent& e) { stored.push_back(e); }, &error))
        << error;
    // Three events from the loop plus the screen view make four, in the order of logging. Index 2
    // is the pass with i = 2, hence stage_id 3.
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[2].Parameters, (std::vector<Parameter>{Parameter("stage_id", 3)}));
    EXPECT_EQ(stored[3].Name, "screen_view");
    EXPECT_EQ(stored[0].Session, 1);
}

} // namespace
