/*
 * Follows a remote configuration fetch from Firebase's dependency answer through fetch,
 * activation, notification and caching, and checks what the static getters return before and after
 * it. A test first sets up preferences, assets and service, then makes the helper from an authored
 * template, lets Firebase answer, and waits until initSuccess holds a value. Until then reads come
 * from the cache or the caller's default; after a successful fetch they come from the service.
 * Many tests script the service in memory, while the last group, built only with the HTTP library,
 * fetches from a loopback server or from sources that cannot be reached.
 */
#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"

#include "TempAssets.h"
#include "Tessarine/Firebase/CacheRemoteConfig.h"
#include "Tessarine/Firebase/FirebaseManager.h"
#include "platform/core/AppSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/sdk/FirebaseException.h"
#include "platform/sdk/InvariantNumber.h"
#include "platform/sdk/LoopbackServer.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using namespace Tessarine::FirebaseManagerNS;
using platform::sdk::DependencyStatus;
using platform::sdk::Sdk;
using testsupport::RecordingAnalytics;
using testsupport::RecordingCrashReporting;
using testsupport::ScriptedFirebaseApp;
using testsupport::ScriptedRemoteConfig;

namespace {

// The two templates differ in _cacheConfig alone. A test picks between them by name to turn
// caching on or off.
constexpr const char* HELPER_CACHE_ON =
    R"({"name": "FirebaseRemoteConfigHelper", "components": [{"type": "FirebaseRemoteConfigHelper", "_cacheConfig": 1}]})";
// Leaving the field out is what turns caching off here, so this also relies on the component's own
// default.
constexpr const char* HELPER_CACHE_OFF =
    R"({"name": "FirebaseRemoteConfigHelper", "components": [{"type": "FirebaseRemoteConfigHelper"}]})";

// Gives each test a Firebase that answers when told to, with analytics and crash reports recorded
// in memory. The test itself makes the helper, since preferences and the service have to be in
// place before that.
class RemoteConfigHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are copied by value and the debug flag is remembered, because both outlive
        // a test; TearDown puts them back so a changed URL or build kind does not leak into the
        // next one.
        _settings = AppSettings::Current();
        _wasDebug = Application::IsDebugBuild();
        Application::SetDebugBuild(true);
        // The doubles go in before FirebaseManager is created, so nothing the manager asks of the
        // Sdk can reach another implementation first.
        Sdk::Use(app);
        Sdk::Use(analytics);
        Sdk::Use(crash);
        assets.Write("Helper.json", HELPER_CACHE_ON);
        assets.Write("HelperNoCache.json", HELPER_CACHE_OFF);
        GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    }
    void TearDown() override {
        AppSettings::Current() = _settings;
        Application::SetDebugBuild(_wasDebug);
    }

    // Gives null when the template cannot be instantiated. Tests that ignore the result work
    // through the static getters instead.
    FirebaseRemoteConfigHelper* MakeHelper(const char* templateName = "Helper") {
        GameObject* go = Instantiate(Resources::Load(templateName));
        return go ? go->GetComponent<FirebaseRemoteConfigHelper>() : nullptr;
    }
    // Answers the pending dependency check, then runs a frame so the answer is delivered. The
    // assertion fails if nobody has asked yet, so FirebaseManager must exist first. A failing
    // ASSERT leaves only this function, not the test that called it.
    void FirebaseAnswers(DependencyStatus status = DependencyStatus::Available) {
        ASSERT_TRUE(app->Answer(status));
        h.Frame();
    }
    ::testing::AssertionResult FetchEnds() {
        // initSuccess is empty while the outcome is open and holds true or false afterwards, so
        // having a value means ended, not succeeded. The wait is bounded at two seconds, and a
        // timeout puts the whole log in the failure text to show where the fetch stopped.
        if (h.RunUntil([] { return FirebaseRemoteConfigHelper::initSuccess.has_value(); }, 2.0))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "the fetch did not end; the log:";
        for (auto& m : h.Log().Messages())
            failure << "\n  " << m.message;
        return failure;
    }
    // Kept out of SetUp so that the loopback tests can run against the service the Sdk has without
    // it.
    void UseScriptedService() { Sdk::Use(service); }

    Harness h;
    testsupport::TempAssets assets;
    // Ownership is shared with the Sdk, so a test scripts and inspects the very objects the helper
    // talks to.
    std::shared_ptr<ScriptedFirebaseApp> app = std::make_shared<ScriptedFirebaseApp>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingCrashReporting> crash = std::make_shared<RecordingCrashReporting>();
    std::shared_ptr<ScriptedRemoteConfig> service = std::make_shared<ScriptedRemoteConfig>();

private:
    AppSettings _settings;
    bool _wasDebug = false;
};

TEST_F(RemoteConfigHelperTest, ReadsBeforeTheFetchUseTheCacheOnlyWhenCachingIsOn) {
    // Stored before the helper exists. Firebase is never told to answer in this test, so the reads
    // below happen while the outcome is still open.
    PlayerPrefs::SetString(
        CacheRemoteConfig::PREF_KEY,
        R"({"configData":{"show_ad_stage_played":{"Key":"show_ad_stage_played","Data":"5"},)"
        R"("require_internet":{"Key":"require_internet","Data":"false"},)"
        R"("ratio":{"Key":"ratio","Data":"0.25"},"title":{"Key":"title","Data":"Hi"}}})");
    MakeHelper("Helper");
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("show_ad_stage_played", 2), 5);
    EXPECT_FALSE(FirebaseRemoteConfigHelper::GetBool("require_internet", true));
    EXPECT_FLOAT_EQ(FirebaseRemoteConfigHelper::GetFloat("ratio", 1), 0.25f);
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetString("title", "x"), "Hi");
    // A key the cache lacks falls through to the default the caller passed.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("missing", 9), 9);
    EXPECT_TRUE(h.Log().Contains("Firebase Remote has not initialized successfully.", LogType::Log));
    EXPECT_EQ(h.Log().Count(LogType::Error), 0) << "reading early is never an error";
}

TEST_F(RemoteConfigHelperTest, ReadsBeforeTheFetchGiveTheDefaultWhenCachingIsOff) {
    PlayerPrefs::SetString(
        CacheRemoteConfig::PREF_KEY,
        R"({"configData":{"show_ad_stage_played":{"Key":"show_ad_stage_played","Data":"5"}}})");
    MakeHelper("HelperNoCache");
    // The stored 5 is ignored: with caching off, the caller's 2 comes back although the key is in
    // the preferences.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("show_ad_stage_played", 2), 2);
}

TEST_F(RemoteConfigHelperTest, CachedBooleansAreExactlyTrueOrFalse) {
    // "True" fails for its capital letter and "x1" because it is not a number. Both are present in
    // the cache, so the caller's default is not used to hide the bad text.
    PlayerPrefs::SetString(
        CacheRemoteConfig::PREF_KEY,
        R"({"configData":{"flag":{"Key":"flag","Data":"True"},"count":{"Key":"count","Data":"x1"}}})");
    MakeHelper("Helper");
    try {
        FirebaseRemoteConfigHelper::GetBool("flag", false);
        FAIL() << "expected a format error";
    } catch (const platform::sdk::FormatError& e) {
        EXPECT_STREQ(e.what(), "ConfigValue 'True' is not a boolean value");
    }
    EXPECT_THROW(FirebaseRemoteConfigHelper::GetInt("count", 0), platform::sdk::FormatError)
        << "a failing cached conversion reaches the caller";
}

TEST_F(RemoteConfigHelperTest, GetIntKeepsTheLow32BitsFromServiceAndCache) {
    // 4294967301 is 2^32 + 5, so keeping the low 32 bits leaves 5.
    PlayerPrefs::SetString(CacheRemoteConfig::PREF_KEY,
                           R"({"configData":{"big":{"Key":"big","Data":"4294967301"}}})");
    UseScriptedService();
    // The service holds another value for "big" than the cache does, which shows which source
    // answered. 2147483648 is 2^31 and becomes the smallest int; 4294967297 is 2^32 + 1 and
    // becomes 1.
    service->Values = {{"big", "2147483648"}, {"bigger", "4294967297"}, {"word", "many"}, {"ratio", "x"}};
    MakeHelper("Helper");
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("big", 0), 5) << "from the cache before the fetch";
    FirebaseAnswers();
    ASSERT_TRUE(FetchEnds());
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value has
    // no plain int literal.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("big", 0), -2147483647 - 1);
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("bigger", 0), 1);
    // The integer read alone turns a failing conversion into its default.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("word", 7), 7);
    EXPECT_TRUE(
        h.Log().Contains("Cant Get Remote Config Value For Key: word Return Default Value", LogType::Error));
    // Same kind of bad text as "word" above, but the float read lets the error out even though a
    // default was passed.
    EXPECT_THROW(FirebaseRemoteConfigHelper::GetFloat("ratio", 1), platform::sdk::FormatError);
}

TEST_F(RemoteConfigHelperTest, OutcomeReachesWaitersThenLateCallersAtOnce) {
    UseScriptedService();
    MakeHelper("HelperNoCache");
    std::vector<bool> early, late;
    // Registered before Firebase answers, so the handler has to wait; it is called once, when the
    // outcome is known.
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([&](Object*, bool ok) { early.push_back(ok); });
    FirebaseAnswers();
    ASSERT_TRUE(FetchEnds());
    EXPECT_EQ(early, std::vector<bool>{true});
    EXPECT_TRUE(h.Log().Contains("Fetching data...", LogType::Log));
    EXPECT_TRUE(h.Log().Contains("Firebase ready: True", LogType::Log));
    EXPECT_TRUE(h.Log().Contains("Fetch async done", LogType::Log));
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([&](Object*, bool ok) { late.push_back(ok); });
    // No frame runs between registering and this check, so a handler that comes after the outcome
    // must be called inside CheckAndHandleFetchConfig itself.
    EXPECT_EQ(late, std::vector<bool>{true});
    EXPECT_EQ(service->LastExpiration, 0) << "debug builds always ask the source";
}

TEST_F(RemoteConfigHelperTest, ReleaseBuildsKeepAFetchForHalfADay) {
    // Has to follow SetUp, which switches the debug build on, and come before the fetch, which
    // picks its expiration by build kind.
    Application::SetDebugBuild(false);
    UseScriptedService();
    MakeHelper("HelperNoCache");
    FirebaseAnswers();
    ASSERT_TRUE(FetchEnds());
    // The expiration is in seconds: 12 * 60 * 60 = 43200.
    EXPECT_EQ(service->LastExpiration, 12 * 60 * 60);
}

TEST_F(RemoteConfigHelperTest, AFailedFetchAnswersFalseAtOnceAfterwards) {
    UseScriptedService();
    // The fetch task ends in an exception with code 2. The code decides how the failure is
    // reported, as the checks on the crash and analytics records show.
    service->FetchResult = platform::sdk::TaskResult<platform::sdk::Done>::Failed(
        std::make_exception_ptr(platform::sdk::FirebaseException(2, "the source answered badly")));
    MakeHelper("HelperNoCache");
    std::vector<bool> got;
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([&](Object*, bool ok) { got.push_back(ok); });
    FirebaseAnswers();
    ASSERT_TRUE(FetchEnds());
    EXPECT_EQ(FirebaseRemoteConfigHelper::initSuccess, false);
    EXPECT_EQ(got, std::vector<bool>{false});
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([&](Object*, bool ok) { got.push_back(ok); });
    // The first false came when the fetch ended, the second at once from the call above; a failure
    // is remembered just as a success is.
    EXPECT_EQ(got, (std::vector<bool>{false, false}));
    // Not code 1: a crash-report line and a non-fatal error, no analytics event.
    EXPECT_TRUE(h.Log().Contains("Firebase Error: code 2, the source answered badly", LogType::Warning));
    // Order matters here: the line with the code goes first, then the non-fatal error, which
    // carries the exception's message without the code.
    EXPECT_EQ(crash->Lines(),
              (std::vector<std::string>{"log Firebase Error: code 2, the source answered badly",
                                        "non_fatal the source answered badly"}));
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_TRUE(h.Log().Contains(
        "Fetch async failed. Either because Firebase fetch failed or an exception was thrown in callbacks",
        LogType::Log));
}

TEST_F(RemoteConfigHelperTest, AFaultedActivationIsAFailureNotASuccess) {
    UseScriptedService();
    // The fetch itself succeeds and only the activation fails. Success may therefore be declared
    // only after activation, or this test would see true.
    service->ActivateResult =
        platform::sdk::TaskResult<bool>::Failed(std::make_exception_ptr(std::runtime_error("disk full")));
    MakeHelper("HelperNoCache");
    FirebaseAnswers();
    ASSERT_TRUE(FetchEnds());
    EXPECT_EQ(FirebaseRemoteConfigHelper::initSuccess, false);
    EXPECT_FALSE(h.Log().Contains("Fetch async done", LogType::Log));
}

TEST_F(RemoteConfigHelperTest, AHandlerThrowingInTheNotificationGetsASecondFalseAndSuccessStays) {
    UseScriptedService();
    MakeHelper("HelperNoCache");
    std::vector<bool> seen;
    // Counts down the calls that throw. The first call finds 1 and throws, leaving 0; the second
    // finds 0 and returns normally.
    int throws = 1;
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([&](Object*, bool ok) {
        seen.push_back(ok);
        if (throws-- > 0) throw std::runtime_error("handler failed");
    });
    FirebaseAnswers();
    ASSERT_TRUE(FetchEnds());
    h.Frame();
    // The handler first hears true, throws, and is then called again with false. The fetch had
    // already succeeded by then, so initSuccess keeps its true and the two can disagree.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(FirebaseRemoteConfigHelper::initSuccess, true);
    EXPECT_TRUE(h.Log().Contains("handler failed", LogType::Exception)) << "reported as a non-fatal error";
    EXPECT_EQ(crash->Lines(), std::vector<std::string>{"non_fatal handler failed"});
}

TEST_F(RemoteConfigHelperTest, WithoutFirebaseEarlyHandlersAreNeverCalled) {
    UseScriptedService();
    MakeHelper("HelperNoCache");
    bool called = false;
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([&](Object*, bool) { called = true; });
    // With Firebase unavailable the fetch is not started, which the zero fetch count below
    // confirms. A handler registered earlier stays uncalled even after further frames.
    FirebaseAnswers(DependencyStatus::UnavailableDisabled);
    h.Frames(5);
    EXPECT_FALSE(called);
    // An empty optional does not equal false, so this also proves that the outcome was decided and
    // not merely left open.
    EXPECT_EQ(FirebaseRemoteConfigHelper::initSuccess, false);
    EXPECT_EQ(service->Fetches, 0);
    std::vector<bool> late;
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig([&](Object*, bool ok) { late.push_back(ok); });
    // Unlike the early handler, one that registers after the outcome does get its answer, at once.
    EXPECT_EQ(late, std::vector<bool>{false});
}

TEST_F(RemoteConfigHelperTest, InstanceIsMadeOnDemandAndASecondHelperGoes) {
    UseScriptedService();
    // No helper was made from a template, so asking for the instance creates an object for it and
    // logs a warning.
    FirebaseRemoteConfigHelper* made = FirebaseRemoteConfigHelper::instance();
    EXPECT_TRUE(h.Log().Contains(
        "No FirebaseRemoteConfigHelper instance found, new instance will be created.", LogType::Warning));
    EXPECT_EQ(made->GetGameObject()->Name(), "FirebaseRemoteConfigHelper Temp");
    // Held through a Ref because the object is destroyed during the test: the Ref then tests
    // false, where a plain pointer would dangle.
    Ref<GameObject> second(Instantiate(Resources::Load("HelperNoCache")));
    ASSERT_TRUE(second);
    FirebaseAnswers();
    ASSERT_TRUE(FetchEnds());
    h.Frame();
    EXPECT_FALSE(second);
    // The helper that was there first stays, and the duplicate starts no fetch of its own.
    EXPECT_EQ(FirebaseRemoteConfigHelper::instance(), made);
    EXPECT_EQ(service->Fetches, 1) << "one fetch per app start";
}

TEST_F(RemoteConfigHelperTest, TheInstallationIdIsKeptAndShownOnlyWhenAsked) {
    UseScriptedService();
    // This template sets the flag that asks for the id to be shown; the other two leave it out.
    assets.Write("HelperShowId.json", R"({"name": "H", "components": [{"type": "FirebaseRemoteConfigHelper",)"
                                      R"( "showFirebaseInstanceId": true}]})");
    auto* helper = MakeHelper("HelperShowId");
    FirebaseAnswers();
    ASSERT_TRUE(FetchEnds());
    const std::string id = helper->GetFirebaseInstallationId();
    EXPECT_EQ(id.size(), 22u);
    // Showing the id means copying it to the clipboard as well as logging it, and both must match
    // what the getter returns.
    EXPECT_EQ(Application::SystemCopyBuffer(), id);
    EXPECT_TRUE(h.Log().Contains("Firebase Installation ID: " + id, LogType::Log));
}

#ifdef RAGDOLL_HAVE_HTTPLIB

// Runs the same flow without the scripted service, so the document is really fetched, parsed and
// activated from a URL.
class RemoteConfigFetchTest : public RemoteConfigHelperTest {
protected:
    // The URL and the reachability must be set before Firebase answers, since that answer starts
    // the fetch. The helper is made with caching on, so a success also reaches the preferences. As
    // in FirebaseAnswers, a failed assertion ends only this function.
    void FetchFrom(const std::string& url) {
        AppSettings::Current().remoteConfigUrl = url;
        h.SetReachable(true);
        MakeHelper("Helper");
        FirebaseAnswers();
        ASSERT_TRUE(FetchEnds());
    }
    testsupport::LoopbackServer server;
};

TEST_F(RemoteConfigFetchTest, ADocumentFromTheServerIsActivatedAndCached) {
    server.Serve(
        200, R"({"entries": {"show_ad_stage_played": "4", "require_internet": "off", "rules": "[1,2]"}})");
    FetchFrom(server.Url());
    EXPECT_EQ(FirebaseRemoteConfigHelper::initSuccess, true);
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("show_ad_stage_played", 2), 4);
    // The default passed is true, so false can only come from reading "off" as a boolean.
    EXPECT_FALSE(FirebaseRemoteConfigHelper::GetBool("require_internet", true));
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetString("rules", ""), "[1,2]");
    // The cache keeps the texts as fetched, "off" included, and writes the keys in sorted order
    // rather than in the order of the document.
    EXPECT_EQ(PlayerPrefs::GetString(CacheRemoteConfig::PREF_KEY),
              R"({"configData":{"require_internet":{"Key":"require_internet","Data":"off"},)"
              R"("rules":{"Key":"rules","Data":"[1,2]"},)"
              R"("show_ad_stage_played":{"Key":"show_ad_stage_played","Data":"4"}}})");
}

TEST_F(RemoteConfigFetchTest, KeysADocumentLeavesOutReadTheAuthoredDefaults) {
    // The authored values differ from the defaults passed to the getters below: true against
    // false, 20 against 0. A match therefore proves that the asset was read. show_ad_stage_played
    // is in both places, to show that the fetched 4 beats the authored 2.
    assets.Write("DefaultConfigValue.json", R"({"configValues": [{"Key": "require_internet", "Data": "true"},
        {"Key": "time_between_inter_sec", "Data": "20"}, {"Key": "show_ad_stage_played", "Data": "2"}]})");
    server.Serve(200, R"({"entries": {"show_ad_stage_played": "4"}})");
    FetchFrom(server.Url());
    ASSERT_EQ(FirebaseRemoteConfigHelper::initSuccess, true);
    EXPECT_TRUE(FirebaseRemoteConfigHelper::GetBool("require_internet", false));
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("time_between_inter_sec", 0), 20);
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("show_ad_stage_played", 0), 4)
        << "a fetched value still wins";
}

// One answer from the server and the message it must lead to. PrintTo makes GoogleTest name a row
// by its status instead of dumping the bytes of the struct.
struct BadAnswer {
    int status;
    std::string body;
    std::string message;
    friend void PrintTo(const BadAnswer& a, std::ostream* os) { *os << "HTTP " << a.status; }
};

class RemoteConfigBadAnswerTest : public RemoteConfigFetchTest,
                                  public ::testing::WithParamInterface<BadAnswer> {};

// Each row is a server that does answer, but with something unusable. That is reported as code 2,
// goes to the crash log and not to analytics, and must leave the stored cache byte for byte as it
// was.
TEST_P(RemoteConfigBadAnswerTest, FailsTheFetchAndKeepsTheCache) {
    const std::string cached = R"({"configData":{"k":{"Key":"k","Data":"1"}}})";
    PlayerPrefs::SetString(CacheRemoteConfig::PREF_KEY, cached);
    server.Serve(GetParam().status, GetParam().body);
    FetchFrom(server.Url());
    EXPECT_EQ(FirebaseRemoteConfigHelper::initSuccess, false);
    EXPECT_TRUE(h.Log().Contains("Firebase Error: code 2, " + GetParam().message, LogType::Warning));
    EXPECT_EQ(crash->Lines().front(), "log Firebase Error: code 2, " + GetParam().message);
    EXPECT_EQ(PlayerPrefs::GetString(CacheRemoteConfig::PREF_KEY), cached);
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("k", 0), 1) << "reads fall back to the cache";
    EXPECT_TRUE(analytics->Events().empty());
}

// Every row breaks one thing. The 500 row has a well-formed body, so the status alone must fail
// it; the last row holds the number 3, which is refused rather than turned into text.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigBadAnswerTest,
    ::testing::Values(
        BadAnswer{500, R"({"entries": {}})", "the configuration source answered with HTTP status 500"},
        BadAnswer{200, "{not json", "the configuration document is not a JSON object"},
        BadAnswer{200, R"({"other": {}})", "the configuration document has no \"entries\" object"},
        BadAnswer{200, R"({"entries": {"k": 3}})", "the configuration entry 'k' is not a text"}));

// The parameter is a URL to fetch from, except for the word "server", which stands for the
// loopback server on a device that is offline.
class RemoteConfigUnreachableTest : public RemoteConfigFetchTest,
                                    public ::testing::WithParamInterface<std::string> {};

TEST_P(RemoteConfigUnreachableTest, IsErrorCodeOneAndAnAnalyticsEvent) {
    const std::string url = GetParam() == "server" ? server.Url() : GetParam();
    // The server would give a good document, so in this case only the missing network can make the
    // fetch fail.
    if (GetParam() == "server") server.Serve(200, R"({"entries": {}})");
    AppSettings::Current().remoteConfigUrl = url;
    h.SetReachable(GetParam() != "server");
    MakeHelper("Helper");
    FirebaseAnswers();
    ASSERT_TRUE(FetchEnds());
    EXPECT_EQ(FirebaseRemoteConfigHelper::initSuccess, false);
    const auto events = analytics->Events();
    ASSERT_EQ(events.size(), 1u);
    const auto& event = events.back();
    EXPECT_EQ(event.Name, "FirebaseRCH_Fetch_ErrorCode_1");
    ASSERT_EQ(event.Parameters.size(), 1u);
    EXPECT_EQ(event.Parameters[0].Name, "message");
    // The wording depends on which source failed, so the test asks only that there is some.
    EXPECT_FALSE(std::get<std::string>(event.Parameters[0].Value).empty());
    // Failures of this kind are kept out of the crash reports, the reverse of the code 2 answers
    // above.
    EXPECT_TRUE(crash->Lines().empty());
    if (GetParam() == "server") {
        EXPECT_EQ(server.Requests(), 0) << "an offline device does not try";
    }
}

// No URL at all, nothing listening, a file that is not there, and an offline device.
INSTANTIATE_TEST_SUITE_P(Sources, RemoteConfigUnreachableTest,
                         ::testing::Values(std::string(), std::string("http://127.0.0.1:1/config"),
                                           std::string("file:///nonexistent/ragdoll/config.json"),
                                           std::string("server")));

#endif

} // namespace
