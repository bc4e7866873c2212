// The facade's start-up and gates against a scripted mediation SDK and scripted format
// controllers on the real network manager: remote configuration wait, network start, the
// splash ad rules, the callback, preloading, and which requests reach the controllers.
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"
#include "VarkoGames/VarkoAdsManager/MaxAdsManager.h"
#include "VarkoGames/VarkoAdsManager/ThreadDispatcher.h"

#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/sdk/MediationDouble.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace platform;
using namespace VarkoGames::VarkoAdsManager::API;
using Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper;

namespace {

// Full-screen controllers that are ready when told and close when told; they note what the
// facade's reload settings said while their ad was up.
class StartupOpenAd final : public AbstractOpenAd {
public:
    // Set by the test; the controller never becomes ready by itself, so a load that nobody
    // completes stays pending.
    bool ready = false;
    // `loads` mixes the two kinds of request: "preload" for the general one, the placement ID for
    // a specific one.
    std::vector<std::string> loads, shows;
    // Close callbacks held back until Close(), which lets a test look at the facade while the ad
    // is still up.
    std::vector<std::function<void()>> waiting;
    // Starts true, so a false reading can only come from a show that found the setting switched
    // off.
    bool reloadAfterShowDuringShow = true;
    void PreloadOpenAd() override { loads.push_back("preload"); }
    void LoadOpenAd(const std::string& p) override { loads.push_back(p); }
    bool IsOpenAdReadyToShow() override { return ready; }
    void ShowOpenAd(const std::string& p, std::function<void()> closed) override {
        shows.push_back(p);
        reloadAfterShowDuringShow = VarkoAdsManager::Instance()->OpenAdSetting().ReloadAfterShow;
        waiting.push_back(std::move(closed));
    }
    void Close() {
        // The list is moved out before the callbacks run, so one that shows another ad adds to a
        // fresh list and not to the one being walked. A second Close() finds nothing to call.
        auto w = std::move(waiting);
        for (auto& c : w)
            if (c) c();
    }
};

// Works like the app-open double, but samples ReloadIfLoadedFail instead of ReloadAfterShow, so
// between them the two cover both reload flags. Readiness is the same for every placement.
class StartupInterstitial final : public AbstractInterstitial {
public:
    bool ready = false;
    std::vector<std::string> loads, shows;
    std::vector<std::function<void()>> waiting;
    bool reloadIfFailDuringShow = true;
    void PreloadInterstitial() override { loads.push_back("preload"); }
    void LoadInterstitial(const std::string& p) override { loads.push_back(p); }
    bool IsInterstitialReadyToShow(const std::string&) override { return ready; }
    void ShowInterstitial(const std::string& p, std::function<void()> closed) override {
        shows.push_back(p);
        reloadIfFailDuringShow = VarkoAdsManager::Instance()->InterstitialSetting().ReloadIfLoadedFail;
        waiting.push_back(std::move(closed));
    }
    void Close() {
        auto w = std::move(waiting);
        for (auto& c : w)
            if (c) c();
    }
};

// Answers true inside the call itself. A false result in a test therefore comes from the facade
// refusing the request before it got here.
class StartupRewarded final : public AbstractRewarded {
public:
    std::vector<std::string> shows;
    int preloads = 0;
    void PreloadRewardedAds() override { ++preloads; }
    void ShowRewarded(const std::string& p, std::function<void(bool)> cb) override {
        shows.push_back(p);
        if (cb) cb(true);
    }
};

// Keeps its on/off state from the last show or hide, and that state is what the loading-state test
// reads through the facade's IsBannerOn().
class StartupBanner final : public AbstractBanner {
public:
    std::vector<bool> collapsible;
    std::vector<std::string> calls;
    bool on = false;
    void ShowBanner(const std::string& p, bool isCollapsible, BannerSize, BannerPosition) override {
        collapsible.push_back(isCollapsible);
        calls.push_back("show " + p);
        on = true;
    }
    void HideBanner() override {
        calls.push_back("hide");
        on = false;
    }
    bool IsBannerOn() const override { return on; }
};

// Fixture in which the facade and the network manager are real, while the SDK, the remote
// configuration and the format controllers are scripted. Tests adjust settings and remote values
// first and then call Start(), because start-up reads them.
class AdsStartup : public ::testing::Test {
protected:
    void SetUp() override {
        // The doubles go in before VarkoAdsManager::Instance() is first asked for, so the managers
        // meet them from the beginning.
        sdk::Sdk::Use(mediation);
        sdk::Sdk::Use(remote);
        sdk::Sdk::Use(analytics);
        // Remote values are text, as the parsing tests rely on. "2" for
        // session_before_first_openAd makes the second session the first that may show a splash
        // ad.
        remote->Values = {{"ad_time_out", "7"}, {"time_between_inter_sec", "20"}, {"session_before_first_openAd", "2"},
                          {"is_using_collapsible", "true"}};
        // Marks the fetch as already successful, so start-up does not sit out FirebaseTimeout.
        // Tests of a failed fetch set it back to false.
        FirebaseRemoteConfigHelper::initSuccess = true;
        ads = VarkoAdsManager::Instance();
        MaxAdsManager* max = MaxAdsManager::Instance();
        GameObject* go = max->GetGameObject();
        openAd = go->AddComponent<StartupOpenAd>();
        inter = go->AddComponent<StartupInterstitial>();
        rewarded = go->AddComponent<StartupRewarded>();
        banner = go->AddComponent<StartupBanner>();
        // From here on the facade's requests reach the scripted controllers. They are wired in
        // before Initialize(), since start-up itself loads, shows and preloads ads.
        max->adComponents.openAd = openAd;
        max->adComponents.interstitialAd = inter;
        max->adComponents.rewardedAd = rewarded;
        max->adComponents.bannerAd = banner;
    }
    // Starts the layer with the SDK reporting from a worker thread at once.
    void Start() {
        ads->Initialize([this](bool ok) { results.push_back(ok); });
        // Joining at once means the report has fully arrived before the test goes on, though it
        // came from another thread. Its effects still need frames, so tests run the harness
        // afterwards.
        std::thread([this] { mediation->FireInit(); }).join();
    }
    bool Called() const { return !results.empty(); }

    Harness h;
    std::shared_ptr<testsupport::ScriptedMediation> mediation = std::make_shared<testsupport::ScriptedMediation>();
    std::shared_ptr<testsupport::ScriptedRemoteConfig> remote = std::make_shared<testsupport::ScriptedRemoteConfig>();
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    VarkoAdsManager* ads = nullptr;
    StartupOpenAd* openAd = nullptr;
    StartupInterstitial* inter = nullptr;
    StartupRewarded* rewarded = nullptr;
    StartupBanner* banner = nullptr;
    // One entry per callback, so the size tells how often the facade called back and not just
    // whether it did.
    std::vector<bool> results;
};

// Starts with no stored sessions, so the count goes from 0 to 1, below the 2 required for a splash
// ad, and start-up passes straight to the callback and the preloads.
TEST_F(AdsStartup, FirstRunCountsTheSessionCallsBackOnceThenPreloadsInOrder) {
    Start();
    int second = 0;
    // Asked for while the first start-up is still running; it must neither restart the network nor
    // count another session.
    ads->Initialize([&](bool) { ++second; });
    ASSERT_TRUE(h.RunUntil([this] { return Called(); }, 2));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(ads->IsItitialized());
    EXPECT_EQ(PlayerPrefs::GetInt(VarkoAdsManager::PREF_SESSION_COUNT), 1);
    EXPECT_TRUE(h.Log().Contains("Current Session Is 1", LogType::Log));
    EXPECT_TRUE(openAd->shows.empty()) << "the first session never shows a splash ad";
    // The exact list shows that the user ID is set before the SDK starts, and that the second
    // Initialize() added no calls.
    EXPECT_EQ(mediation->Calls(), (std::vector<std::string>{"SetUserId USER_ID", "InitializeSdk"}));
    // Each format gets up to 5 s to load before the next starts; none loads here.
    EXPECT_EQ(openAd->loads, std::vector<std::string>{"preload"});
    EXPECT_TRUE(inter->loads.empty());
    // Just past the 5 s given to the app-open ad, so the interstitial's turn has come but the
    // rewarded ad's has not.
    h.RunFor(5.1);
    EXPECT_EQ(inter->loads, std::vector<std::string>{"preload"});
    EXPECT_EQ(rewarded->preloads, 0);
    h.RunFor(5.1);
    EXPECT_EQ(rewarded->preloads, 1);
    // Extra time in which a repeated callback or a second session count would show up.
    h.RunFor(6);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(second, 0) << "a later Initialize is never called back";
    EXPECT_EQ(PlayerPrefs::GetInt(VarkoAdsManager::PREF_SESSION_COUNT), 1);
}

// One row of the splash table. `previousSessions` is the stored count before start-up adds this
// session, so 1 means the second session. An empty `rules` leaves the remote placement rules
// unset, which is a different case from a rule that says no.
struct SplashCase {
    const char* name;
    int previousSessions;
    std::string openId, interId, rules, sessionsBefore;
    bool openShown, interShown;
};

class AdsSplash : public AdsStartup, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(AdsSplash, ShowsOnQualifyingSessionsAndCallsBackAfterTheClose) {
    const SplashCase& c = GetParam();
    // Both remote values must be in place before Start(), which reads them.
    remote->Values["session_before_first_openAd"] = c.sessionsBefore;
    if (!c.rules.empty()) remote->Values["ads_placement_config_2"] = c.rules;
    PlayerPrefs::SetInt(VarkoAdsManager::PREF_SESSION_COUNT, c.previousSessions);
    ads->SplashSetting().AppOpenAdPlacementID = c.openId;
    ads->SplashSetting().SplashInterAdPlacementID = c.interId;
    // With both ads ready, the settings and rules alone decide what is shown, and no load time-out
    // can blur the result.
    openAd->ready = inter->ready = true;
    Start();
    h.RunFor(0.5);
    EXPECT_EQ(openAd->shows.size(), c.openShown ? 1u : 0u);
    EXPECT_EQ(inter->shows.size(), c.interShown ? 1u : 0u);
    if (c.openShown || c.interShown) {
        EXPECT_FALSE(Called()) << "the callback waits for the splash ad to close";
        if (c.openShown) {
            EXPECT_FALSE(openAd->reloadAfterShowDuringShow) << "reloads suspended during the splash";
        }
        if (c.interShown) {
            EXPECT_FALSE(inter->reloadIfFailDuringShow) << "reloads suspended during the splash";
        }
        // Closing both is harmless: the controller that showed nothing has no callback waiting.
        openAd->Close();
        inter->Close();
        h.RunFor(0.1);
    }
    EXPECT_EQ(results, std::vector<bool>{true});
    // Holds for every row, with or without an ad: the reload flags are back on once the callback
    // has run.
    EXPECT_TRUE(ads->OpenAdSetting().ReloadAfterShow && ads->OpenAdSetting().ReloadIfLoadedFail);
    EXPECT_TRUE(ads->InterstitialSetting().ReloadAfterShow && ads->InterstitialSetting().ReloadIfLoadedFail);
}

const std::string RULE_301_ON = R"({"a": [{"placementID": 301, "show": true}]})";
const std::string RULE_401_OFF = R"({"a": [{"placementID": 401, "show": false}]})";

// Sessions first: 0 becomes 1 and misses 2, 1 becomes 2 and meets it, 2 becomes 3 and misses 5. An
// app-open ad shows unless a rule turns it off, whereas an interstitial needs a rule that turns it
// on. Setting both placements shows neither, even with a rule in favour of the interstitial.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsSplash,
    ::testing::Values(SplashCase{"FirstSession", 0, "401", "", "", "2", false, false},
                      SplashCase{"SecondSessionAppOpen", 1, "401", "", "", "2", true, false},
                      SplashCase{"BothPlacementsSet", 1, "401", "301", RULE_301_ON, "2", false, false},
                      SplashCase{"InterstitialWithoutARule", 1, "", "301", "", "2", false, false},
                      SplashCase{"InterstitialWithARule", 1, "", "301", RULE_301_ON, "2", false, true},
                      SplashCase{"AppOpenSwitchedOff", 1, "401", "", RULE_401_OFF, "2", false, false},
                      SplashCase{"RemoteAsksForMoreSessions", 2, "401", "", "", "5", false, false}),
    [](const ::testing::TestParamInfo<SplashCase>& info) { return std::string(info.param.name); });

// The stored 4 becomes 5, so the session qualifies, but the app-open ad never becomes ready. The
// splash must end by itself, show nothing and leave the settings as it found them.
TEST_F(AdsStartup, SplashGivesUpAfterItsLoadTimeOutAndRestoresTheReloadFlags) {
    PlayerPrefs::SetInt(VarkoAdsManager::PREF_SESSION_COUNT, 4);
    ads->SplashSetting().AppOpenAdPlacementID = "401";
    ads->SplashSetting().SplashInterAdPlacementID = "";
    Start();
    h.RunFor(1);
    // The splash asks for its own placement; a "preload" entry here would mean that normal
    // preloading had begun too early.
    EXPECT_EQ(openAd->loads, std::vector<std::string>{"401"});
    EXPECT_FALSE(ads->OpenAdSetting().ReloadIfLoadedFail) << "suspended while the splash waits";
    const double start = Time::RealtimeSinceStartupAsDouble();
    ASSERT_TRUE(h.RunUntil([this] { return Called(); }, 10));
    // One second was already spent above, so 6 remain of the 7. The tolerance covers the frames
    // around start-up.
    EXPECT_NEAR(Time::RealtimeSinceStartupAsDouble() - start, 6, 0.2) << "7 s in all";
    EXPECT_TRUE(h.Log().Contains("FINISH OPENAD LOAD TIMEOUT, RESULT IS False", LogType::Log));
    EXPECT_TRUE(openAd->shows.empty());
    EXPECT_TRUE(ads->OpenAdSetting().ReloadIfLoadedFail && ads->OpenAdSetting().ReloadAfterShow);
}

// Each start-up wait lasts its setting in real seconds, whatever the frame rate: the fetch that
// fails (FirebaseTimeout 5), the SDK that never reports (AdInitializeTimeout 7) and the splash
// ad that never loads (SplashOpenTimeout 7), each within one frame.
class AdsStartupWaits : public AdsStartup, public ::testing::WithParamInterface<double> {};

// Start() is not used, so the SDK stays silent and each of the three waits runs to its end, 5 + 7
// + 7 seconds in a row. The first SDK call and two log lines mark where one wait ends and the next
// begins.
TEST_P(AdsStartupWaits, EachWaitLastsItsSettingAtAnyFrameRate) {
    const double frame = GetParam();
    FirebaseRemoteConfigHelper::initSuccess = false;
    PlayerPrefs::SetInt(VarkoAdsManager::PREF_SESSION_COUNT, 4);
    ads->SplashSetting().AppOpenAdPlacementID = "401";
    ads->SplashSetting().SplashInterAdPlacementID = "";
    // The expected lengths below are written as numbers; these checks stop the test early if a
    // default setting changes.
    ASSERT_FLOAT_EQ(ads->GeneralSetting().FirebaseTimeout, 5);
    ASSERT_FLOAT_EQ(ads->GeneralSetting().AdInitializeTimeout, 7);
    ASSERT_FLOAT_EQ(ads->SplashSetting().SplashOpenTimeout, 7);
    auto now = [] { return Time::RealtimeSinceStartupAsDouble(); };
    const double start = now();
    ads->Initialize([this](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(h.RunUntil([this] { return !mediation->Calls().empty(); }, 12, frame));
    const double networkStarted = now();
    ASSERT_TRUE(h.RunUntil([this] { return h.Log().ContainsSubstring("Current Session Is"); }, 12, frame));
    const double initialised = now();
    ASSERT_TRUE(
        h.RunUntil([this] { return h.Log().ContainsSubstring("FINISH OPENAD LOAD TIMEOUT"); }, 12, frame));
    const double splashDone = now();
    // A wait can only end on a frame, so it may miss its setting by up to one frame, about 0.033 s
    // at 30 frames per second. The extra 1e-6 absorbs rounding.
    EXPECT_NEAR(networkStarted - start, 5, frame + 1e-6) << "remote configuration wait";
    EXPECT_NEAR(initialised - networkStarted, 7, frame + 1e-6) << "network start wait";
    EXPECT_NEAR(splashDone - initialised, 7, frame + 1e-6) << "splash ad wait";
}

// The suffix comes from the frame time: 1 / (1/60) plus 0.5 truncates to 60 and gives "Fps60".
// Without the added half, a quotient a hair below 60 would be named 59.
INSTANTIATE_TEST_SUITE_P(FrameTimes, AdsStartupWaits, ::testing::Values(1.0 / 30, 1.0 / 60, 1.0 / 120),
                         [](const auto& info) { return "Fps" + std::to_string(int(1 / info.param + 0.5)); });

// Opening the way takes both a qualifying session (4 becomes 5) and a rule for 301, because an
// interstitial splash is not shown without one.
TEST_F(AdsStartup, SplashInterstitialCloseIsPolledOnGameTime) {
    PlayerPrefs::SetInt(VarkoAdsManager::PREF_SESSION_COUNT, 4);
    remote->Values["ads_placement_config_2"] = R"({"a": [{"placementID": 301, "show": true}]})";
    ads->SplashSetting().AppOpenAdPlacementID = "";
    ads->SplashSetting().SplashInterAdPlacementID = "301";
    inter->ready = true;
    Start();
    h.RunFor(0.2);
    ASSERT_EQ(inter->shows, std::vector<std::string>{"301"});
    Time::SetTimeScale(0); // as the interstitial's loading state would
    // The ad closes while time is already stopped, so the poll gets no chance to notice the close
    // before the checks below.
    inter->Close();
    // A second goes by with the time scale at 0, far longer than the 0.1 s that suffices once it
    // is 1 again.
    h.RunFor(1);
    EXPECT_FALSE(Called()) << "the game-time poll stands still while the game is paused";
    Time::SetTimeScale(1);
    h.RunFor(0.1);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(h.Log().Contains("FINISH SLASH INTERSTITIAL LOAD TIMEOUT, RESULT IS True", LogType::Log));
}

TEST_F(AdsStartup, AFailedFetchCostsTheWholeWaitAndTheTuningValuesStillRead) {
    FirebaseRemoteConfigHelper::initSuccess = false;
    // Shortened so that both time-outs run out within the test. They must be set before
    // Initialize(), which begins the waits.
    ads->GeneralSetting().FirebaseTimeout = 0.5f;
    ads->GeneralSetting().AdInitializeTimeout = 0.2f;
    // Both statics get values that differ from the expected ones, so the checks below prove that
    // start-up wrote them again.
    AdsRemoteConfigManager::AD_LOAD_TIME_OUT = 99;
    AdsRemoteConfigManager::IS_USING_COLLAPSIBLE = false;
    ads->Initialize([this](bool ok) { results.push_back(ok); });
    // Checked without running a frame: the failure is logged and the tuning values are read inside
    // Initialize() itself.
    EXPECT_TRUE(h.Log().Contains("Firebase RMCF success False", LogType::Log));
    EXPECT_EQ(AdsRemoteConfigManager::AD_LOAD_TIME_OUT, 7) << "the settings' default after a failed fetch";
    EXPECT_TRUE(AdsRemoteConfigManager::IS_USING_COLLAPSIBLE);
    // The whole half second of real time before the network is even started.
    h.RunFor(0.45);
    // At 0.45 s of the 0.5 s wait nothing may have reached the SDK. The next step takes the total
    // to 0.55 s, and then the user ID and the SDK start are both there.
    EXPECT_TRUE(mediation->Calls().empty());
    h.RunFor(0.1);
    EXPECT_EQ(mediation->Calls().size(), 2u);
    // The SDK never reports: the layer goes on after its time-out all the same.
    ASSERT_TRUE(h.RunUntil([this] { return Called(); }, 2));
    EXPECT_EQ(results, std::vector<bool>{true});
    // The callback reported true although the SDK never did, so a true result means that start-up
    // has ended and not that the network is ready.
    EXPECT_FALSE(MaxAdsManager::Instance()->InitCompleted());
}

// Both ends of the range, 0 and 15, are accepted. A rejected value falls back to the default and
// not to the value read before it: "16" comes right after "3" and gives 7.
TEST_F(AdsStartup, AnAdTimeOutOutsideItsRangeKeepsTheDefaultWithALineNamingIt) {
    struct Case {
        const char* text;
        int expected;
    };
    // "4294967303" narrows to 7 in its low 32 bits: the whole text is judged, not the narrowed value.
    const Case cases[] = {{"0", 0},          {"15", 15}, {"3", 3},          {"16", 7},
                          {"2147483647", 7}, {"-1", 7},  {"4294967303", 7}, {"2.5", 7},
                          {"seven", 7},      {"", 7},    {"7 ", 7},         {"99999999999999999999999", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        h.Log().Clear();
        remote->Values["ad_time_out"] = c.text;
        // Calls the fetch handler directly, so each text is parsed without going through start-up
        // again.
        AdsRemoteConfigManager::OnRemoteConfigFetched(nullptr, true);
        EXPECT_EQ(AdsRemoteConfigManager::AD_LOAD_TIME_OUT, c.expected);
        const std::string line = std::string("RemoteConfigAdsPlacement: ad_time_out '") + c.text +
                                 "' is not a whole number of 0 to 15 seconds; using 7";
        // None of the accepted texts is 7, so an expected 7 also marks a rejected row, the only
        // kind that may log this line.
        EXPECT_EQ(h.Log().Contains(line, LogType::Error), c.expected == 7);
        // Counts every message that mentions the key: exactly one for a rejected text and none for
        // an accepted one.
        int lines = 0;
        for (const auto& m : h.Log().Messages())
            lines += m.message.find("ad_time_out") != std::string::npos;
        EXPECT_EQ(lines, c.expected == 7 ? 1 : 0);
        EXPECT_EQ(AdsRemoteConfigManager::TIME_BETWEEN_INTER_SEC, 20) << "the other keys read as before";
    }
}

// Follows requests through the facade's gates in order: remote switches first, then removed ads. A
// refused full-screen request must still call back, or a caller waiting for the close would hang.
TEST_F(AdsStartup, GatesOnceInitialised) {
    // Set before Start() so that start-up reads them. The rule for 201 is what makes the
    // Reward_Hint request below fail.
    remote->Values["ads_placement_config_2"] = R"({"a": [{"placementID": 201, "show": false}]})";
    remote->Values["is_using_collapsible"] = "false";
    Start();
    ASSERT_TRUE(h.RunUntil([this] { return Called(); }, 2));

    // Collapsible banners are off remotely: the controller is told false.
    ads->ShowBanner(PlacementIDs::Banner_Common, true, BannerSize::Adaptive, BannerPosition::Bottom);
    EXPECT_EQ(banner->collapsible, std::vector<bool>{false});

    // Each show request is answered exactly once, by the controller or at once.
    int closed = 0;
    std::vector<bool> rewards;
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { ++closed; });
    // The facade passed the request on and did not answer it as well; the callback belongs to the
    // controller until the ad closes.
    EXPECT_EQ(closed, 0);
    inter->Close();
    EXPECT_EQ(closed, 1);
    ads->ShowReward(PlacementIDs::Reward_Hint, [&](bool ok) { rewards.push_back(ok); });
    EXPECT_EQ(rewards, std::vector<bool>{false}) << "placement switched off remotely";
    EXPECT_TRUE(rewarded->shows.empty());

    ads->SetRemoveAd(true);
    ads->ShowInterstitial(PlacementIDs::Inter_Replay, [&] { ++closed; });
    // Goes from 1 to 2 without a Close(): the facade answered by itself, and the controller still
    // has just the one earlier show.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(inter->shows.size(), 1u) << "removed ads stop interstitials before the controller";
    ads->ShowBanner(PlacementIDs::Banner_Common, false, BannerSize::Adaptive, BannerPosition::Bottom);
    // Still the single entry from the first banner request, so this one never reached the
    // controller. A banner request has no callback, so nothing is reported back.
    EXPECT_EQ(banner->collapsible.size(), 1u);
    // Rewarded ads are asked for by the player: removed ads do not stop them.
    ads->ShowReward("202", [&](bool ok) { rewards.push_back(ok); });
    EXPECT_EQ(rewards, (std::vector<bool>{false, true}));
    EXPECT_EQ(rewarded->shows, std::vector<std::string>{"202"});

    // The debugger is the network's own.
    ads->OpenDebuggerMenu();
    EXPECT_EQ(mediation->Calls().back(), "ShowMediationDebugger");
}

// Opening the loading state hides the banner, remembers the time scale and sets it to 0; closing
// it puts both back.
TEST_F(AdsStartup, TheLoadingStateTakesTheBannerDownAndBringsItBackWithTheSavedTimeScale) {
    Start();
    ASSERT_TRUE(h.RunUntil([this] { return Called(); }, 2));
    ads->ShowBanner(PlacementIDs::Banner_Common, false, BannerSize::Adaptive, BannerPosition::Bottom);
    // A value other than 1 tells a restored time scale apart from one merely reset to normal
    // speed.
    Time::SetTimeScale(0.5f);
    ads->ToggleLoading(true);
    EXPECT_FALSE(ads->IsBannerOn());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    ads->ToggleLoading(false);
    // An empty placement asks the controller to show the banner it already has.
    EXPECT_EQ(banner->calls, (std::vector<std::string>{"show 101", "hide", "show "}));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    // Closes are not counted: a second close restores the same values again.
    Time::SetTimeScale(1);
    // The remembered 0.5 replaces the 1 set just before, so a close without an opening overwrites
    // a time scale chosen in the meantime.
    ads->ToggleLoading(false);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
}

// Consent can finish on any SDK thread, more than once or with an error, yet each request gets one
// answer on the thread that runs the frames.
TEST_F(AdsStartup, ConsentAnswersOnceOnTheMainThreadInsideAndOutsideGdpr) {
    std::vector<bool> answers;
    // Made before Initialize(): it is dropped and not queued, so the caller has to ask again
    // later.
    ads->ShowConsentForm([&](bool ok) { answers.push_back(ok); });
    EXPECT_FALSE(ads->IsUserInGDPRGeography());
    Start();
    ASSERT_TRUE(h.RunUntil([this] { return Called(); }, 2));
    h.Frames(2);
    EXPECT_TRUE(answers.empty()) << "a request before initialisation is never answered";

    mediation->Geography = sdk::ConsentGeography::Gdpr;
    // The geography is read from the SDK at every call, so switching it to Other below changes the
    // answer at once.
    EXPECT_TRUE(ads->IsUserInGDPRGeography());
    EXPECT_TRUE(h.Log().Contains("Check User GDPR Area: Gdpr", LogType::Error));
    mediation->Geography = sdk::ConsentGeography::Other;
    EXPECT_FALSE(ads->IsUserInGDPRGeography());

    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    ads->ShowConsentForm([&](bool ok) {
        answers.push_back(ok);
        threads.push_back(std::this_thread::get_id());
    });
    // A second request while the first is open gets its own flow. CompleteConsent takes the index
    // of a flow, 0 for the request above and 1 for this one.
    ads->ShowConsentForm([&](bool ok) { answers.push_back(ok); });
    // The first flow ends twice, from two threads at once; the second ends with an error.
    std::thread a([this] { mediation->CompleteConsent(0); });
    std::thread b([this] { mediation->CompleteConsent(0); });
    std::thread c([this] { mediation->CompleteConsent(1, sdk::MediationErrorInfo{7, "dismissed"}); });
    a.join();
    b.join();
    c.join();
    EXPECT_TRUE(answers.empty()) << "nothing runs on the SDK's threads";
    // One frame delivers everything the worker threads left behind, and both answers run on this
    // thread.
    h.Frame();
    ASSERT_EQ(answers.size(), 2u);
    // The three threads race, so the order of the answers is open and only their counts are
    // checked: true for the first flow, false for the one that ended with an error.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), true), 1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), false), 1);
    // A list with a single entry shows that the first callback ran once, despite being completed
    // twice, and ran on the test's own thread.
    EXPECT_EQ(threads, std::vector<std::thread::id>{mainThread});
    mediation->CompleteConsent(0); // late
    h.Frames(2);
    EXPECT_EQ(answers.size(), 2u);
}

// Each report or completion may be repeated or come out of order; the first one for a request
// counts and later ones change nothing.
TEST_F(AdsStartup, ReorderedRepeatedAndConcurrentSdkReportsAnswerEachRequestOnce) {
    ads->Initialize([this](bool ok) { results.push_back(ok); });
    // The start-up report arrives three times from three threads at once.
    std::vector<std::thread> reports;
    for (int i = 0; i < 3; ++i) reports.emplace_back([this] { mediation->FireInit(); });
    for (auto& t : reports) t.join();
    ASSERT_TRUE(h.RunUntil([this] { return Called(); }, 2));
    // Gives the two surplus start-up reports time to cause a second callback, which the next check
    // rules out.
    h.Frames(3);
    EXPECT_EQ(results, std::vector<bool>{true});

    std::vector<int> answered;
    // `i` is captured by value, so each callback records the number of its own request.
    for (int i = 0; i < 3; ++i) ads->ShowConsentForm([&answered, i](bool) { answered.push_back(i); });
    // Out of order, the last one twice, from several threads.
    std::thread a([this] { mediation->CompleteConsent(2); });
    // Joined before the others start, which fixes 2 as the first answer.
    a.join();
    // Only these two run side by side. The repeat for 2 adds nothing, so 0 comes second whichever
    // thread finishes first.
    std::thread b([this] { mediation->CompleteConsent(0, sdk::MediationErrorInfo{1, "x"}); });
    std::thread c([this] { mediation->CompleteConsent(2); });
    b.join();
    c.join();
    h.Frame();
    mediation->CompleteConsent(1);
    // Another repeat, this time after request 0 was already answered in an earlier frame. The
    // final list is therefore 2, 0, 1.
    mediation->CompleteConsent(0);
    h.Frames(2);
    EXPECT_EQ(answered, (std::vector<int>{2, 0, 1}));
}

// Does not use the fixture, whose set-up creates the managers at once; here the asset root must
// point to the special settings before the facade exists.
TEST(AdsWithoutNetwork, CallsBackAndKeepsRefusingRequests) {
    // Settings that select a network with no manager.
    const auto root = std::filesystem::temp_directory_path() / "ragdoll-ads-no-network";
    std::filesystem::create_directories(root / "Resources");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anything reads it.
    std::ofstream(root / "Resources" / "NetworkConfig.json") << R"({"SelectedNework": 3, "AdsFormatIDs": []})";
    const auto previous = Resources::AssetRoot();
    Resources::SetAssetRoot(root);
    {
        // The inner scope ends the harness before the asset root is put back and the directory is
        // deleted.
        Harness h;
        FirebaseRemoteConfigHelper::initSuccess = true;
        VarkoAdsManager* ads = VarkoAdsManager::Instance();
        std::vector<bool> results, consent, rewards;
        int closed = 0;
        ads->Initialize([&](bool ok) { results.push_back(ok); });
        ASSERT_TRUE(h.RunUntil([&] { return !results.empty(); }, 2));
        // Start-up reports true even with no network selected, so a game waiting for the callback
        // can carry on; the error log is what tells of the missing manager.
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_TRUE(h.Log().Contains("CANT GET SELECTED NETWORK, CHECK PREDEFINED SYMBOL AND MAKE SURE TO INSTALL ALL SDK",
                                     LogType::Error));
        EXPECT_EQ(ads->ActiveAdsManager(), nullptr);
        ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { ++closed; });
        ads->ShowReward(PlacementIDs::Reward_Hint, [&](bool ok) { rewards.push_back(ok); });
        ads->ShowConsentForm([&](bool ok) { consent.push_back(ok); });
        ads->OpenDebuggerMenu();
        h.Frames(2);
        // The interstitial is answered as if it had closed and the reward as not earned, while the
        // consent request gets no answer at all.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(rewards, std::vector<bool>{false});
        EXPECT_TRUE(consent.empty());
        EXPECT_FALSE(ads->IsBannerOn());
    }
    Resources::SetAssetRoot(previous);
    std::filesystem::remove_all(root);
}

} // namespace
