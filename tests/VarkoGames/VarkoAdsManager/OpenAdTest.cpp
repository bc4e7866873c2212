// The app-open ad controller on the scripted SDK: the ad on return to the app (the pause
// ending) once enough game time has passed since the start and since the last card, what
// keeps it away, the banner taken down for it, and every request answered exactly once.
#include "AdsFormatFixture.h"

#include "VarkoGames/VarkoAdsManager/AdStatus.h"
#include "VarkoGames/VarkoAdsManager/PlacementIDs.h"

using namespace adsformats;
using namespace VarkoGames::VarkoAdsManager::API;
using platform::LogType;

namespace {

// Loaded gets an ad ready, LeaveAndComeBack triggers the resume ad through the app's pause events,
// and Close ends the show. A test has to let enough game time pass between the first two, or the
// return shows nothing.
class OpenAds : public AdsFormats {
protected:
    void Loaded() {
        MaxAdsManager::Instance()->PreloadOpenAd();
        Fill(MediationAdFormat::AppOpen, OPEN_UNIT);
        ASSERT_TRUE(openAd->IsOpenAdReadyToShow());
    }
    // No Displayed event is sent, so whatever a test sees after this call follows from the
    // dismissal alone. Readiness is cleared first because the ad has been used up.
    void Close() {
        mediation->SetReady(MediationAdFormat::AppOpen, OPEN_UNIT, false);
        Sdk(Kind::Hidden, MediationAdFormat::AppOpen, OPEN_UNIT);
        h.Frame();
    }
    // Minimised and restored.
    void LeaveAndComeBack() {
        // Each change gets its own frame, so the game runs once while paused and once after the
        // return.
        h.Pause(true);
        h.Frame();
        h.Pause(false);
        h.Frame();
    }
};

TEST_F(OpenAds, ComingBackShowsTheAdOnlyOnceFiveSecondsOfGameTimeHavePassed) {
    Loaded();
    // Loading has already used some game time. Taking it off the run puts the first return at 3 s
    // after the start, below the five-second limit, and the next 3 s bring the second return to
    // about 6 s.
    const float elapsed = openAd->CountTime();
    h.RunFor(3 - elapsed);
    LeaveAndComeBack();
    EXPECT_EQ(ShowsOf(OPEN_UNIT), 0) << "3 s after start";
    h.RunFor(3);
    // A focus change is not a return to the app.
    h.Focus(false);
    h.Frame();
    h.Focus(true);
    h.Frame();
    EXPECT_EQ(ShowsOf(OPEN_UNIT), 0);
    LeaveAndComeBack();
    EXPECT_EQ(ShowsOf(OPEN_UNIT), 1) << "6 s after start";
    EXPECT_EQ(openAd->Record().AdData.PlacementID, "402");
    EXPECT_TRUE(ads->IsShowingOpenAd());
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1) << "no loading state for app-open ads";
    Close();
    EXPECT_FALSE(ads->IsShowingOpenAd());
    EXPECT_EQ(openAd->Record().AdData.PlacementID, "not_set") << "the reload after the close";
    EXPECT_EQ(LoadsOf(OPEN_UNIT), 2);
}

// The shipped facade spaces resume ads by 60 s of game time after one closes; 0 leaves only the
// interval from the start.
class OpenAdsSpaced : public OpenAds, public ::testing::WithParamInterface<std::pair<float, int>> {};

// The two rows differ only at the second return, 40 s after the close. With a spacing of 60 s it
// is refused and the count stays at 1; with 0 it shows and the count is 2. In the first row
// another 21 s make 61 s, and the ad comes.
TEST_P(OpenAdsSpaced, TwoReturnsWithinAMinuteShow) {
    const auto [minSeconds, cards] = GetParam();
    ASSERT_FLOAT_EQ(ads->OpenAdSetting().MinSecondsSinceLastOpenAd, 60) << "the shipped setting";
    ads->OpenAdSetting().MinSecondsSinceLastOpenAd = minSeconds;
    Loaded();
    h.RunFor(6);
    LeaveAndComeBack();
    ASSERT_EQ(ShowsOf(OPEN_UNIT), 1);
    Close();
    // The close started a reload. It is filled here so that a refusal at 40 s can only come from
    // the spacing.
    Fill(MediationAdFormat::AppOpen, OPEN_UNIT);
    h.RunFor(40);
    LeaveAndComeBack();
    EXPECT_EQ(ShowsOf(OPEN_UNIT), cards) << "40 s after the first card closed";
    if (cards == 1) {
        h.RunFor(21);
        LeaveAndComeBack();
        EXPECT_EQ(ShowsOf(OPEN_UNIT), 2) << "61 s after";
    }
}

INSTANTIATE_TEST_SUITE_P(Setting, OpenAdsSpaced,
                         ::testing::Values(std::pair<float, int>{60, 1}, std::pair<float, int>{0, 2}));

class OpenAdsBlocked : public OpenAds, public ::testing::WithParamInterface<const char*> {};

// The ad is loaded and 6 s have passed, which is enough for a return to show it, so the one
// obstacle each case adds is what keeps it away. A name that matches no branch adds no obstacle,
// and the test would then fail on the show count.
TEST_P(OpenAdsBlocked, NoAdOnReturnWhile) {
    Loaded();
    h.RunFor(6);
    const std::string c = GetParam();
    if (c == "AnInterstitialIsShowing") {
        // Readiness alone is enough to start the interstitial here, with no preload. It is left in
        // progress, since no event ends it before the return.
        mediation->SetReady(MediationAdFormat::Interstitial, INTER_UNIT, true);
        ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [] {});
        ASSERT_TRUE(ads->IsShowingInterstitial());
    } else if (c == "TheResumeRuleIsOff") {
        // 402 is the placement ID that a resume ad carries, so this rule turns off just that
        // placement.
        AdsRemoteConfigManager::SetupAdsPlacementRemoteConfig(R"({"a": [{"placementID": 402, "show": false}]})");
    } else if (c == "ResumeAdsAreSwitchedOff") {
        ads->SetShowAdOnResume(false);
    } else if (c == "AdsAreRemoved") {
        ads->SetRemoveAd(true);
    }
    LeaveAndComeBack();
    EXPECT_EQ(ShowsOf(OPEN_UNIT), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenAdsBlocked,
                         ::testing::Values("AnInterstitialIsShowing", "TheResumeRuleIsOff", "ResumeAdsAreSwitchedOff",
                                           "AdsAreRemoved"));

// An answered callback must not be kept. If the first were still stored, the second request or the
// later close would call it again, and the list would hold more than one entry per request.
TEST_F(OpenAds, ANotReadyRequestIsAnsweredAtOnceAndNeverAgain) {
    std::vector<std::string> answers;
    ads->ShowOpenAd(PlacementIDs::Ad_Open, [&] { answers.push_back("first"); });
    EXPECT_EQ(answers, std::vector<std::string>{"first"});
    EXPECT_TRUE(h.Log().Contains("OpenAd_401_Is_Not_Ready_To_Show", LogType::Error));
    ads->ShowOpenAd(PlacementIDs::Ad_Open, [&] { answers.push_back("second"); });
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"})) << "the first caller is not answered again";
    EXPECT_EQ(LoadsOf(OPEN_UNIT), 0) << "a not-ready request loads nothing";
    Loaded();
    ads->ShowOpenAd(PlacementIDs::Ad_Open, [&] { answers.push_back("third"); });
    Close();
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(OpenAds, TheBannerGoesDownForTheAdAndBothRequestsAreAnsweredOnceAtTheClose) {
    ads->ShowBanner(PlacementIDs::Banner_Common, false, BannerSize::Adaptive, BannerPosition::Bottom);
    Sdk(Kind::Loaded, MediationAdFormat::Banner, BANNER_UNIT);
    h.Frame();
    ASSERT_TRUE(ads->IsBannerOn());
    Loaded();
    std::vector<std::string> answers;
    ads->ShowOpenAd(PlacementIDs::Ad_Open, [&] { answers.push_back("a"); });
    EXPECT_FALSE(ads->IsBannerOn());
    EXPECT_EQ(mediation->CallsStartingWith("HideBanner").size(), 1u);
    // A request made during a show starts no second ad and is not refused either. It waits for the
    // same close, and the answers come in the order of the requests.
    ads->ShowOpenAd(PlacementIDs::Ad_Open, [&] { answers.push_back("b"); });
    EXPECT_EQ(ShowsOf(OPEN_UNIT), 1) << "one ad on screen";
    EXPECT_TRUE(answers.empty());
    Close();
    EXPECT_EQ(answers, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ads->IsBannerOn()) << "the banner is asked for again";
    // Further frames would bring out a callback that was left stored and called again.
    h.Frames(3);
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(OpenAds, FailedLoadsRetryOnGameTimeUnlessRetriesAreOff) {
    MaxAdsManager::Instance()->PreloadOpenAd();
    Sdk(Kind::LoadFailed, MediationAdFormat::AppOpen, OPEN_UNIT);
    h.Frame();
    EXPECT_TRUE(h.Log().Contains("OPEN LOAD FAIL", LogType::Log));
    EXPECT_TRUE(h.Log().Contains("Open Ad Loaded 400 Failed. Retry after2.0Second", LogType::Error));
    h.RunFor(2.1);
    EXPECT_EQ(LoadsOf(OPEN_UNIT), 2);
    // Switched off before the second failure, so this one ends in NotLoaded with no retry pending.
    // The 5 s run is well past the 2 s after which the first retry came.
    ads->OpenAdSetting().ReloadIfLoadedFail = false;
    Sdk(Kind::LoadFailed, MediationAdFormat::AppOpen, OPEN_UNIT);
    h.RunFor(5);
    EXPECT_EQ(openAd->Record().Status, AdStatus::NotLoaded);
    EXPECT_EQ(LoadsOf(OPEN_UNIT), 2);
}

} // namespace
