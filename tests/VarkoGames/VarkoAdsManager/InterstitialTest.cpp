// The interstitial controller on the scripted SDK: the answer at display, the minimum gap, the
// bounded wait for a loading ad, the reload after a show, retries, and offline requests.
#include "AdsFormatFixture.h"

#include "VarkoGames/VarkoAdsManager/AdStatus.h"
#include "VarkoGames/VarkoAdsManager/PlacementIDs.h"

using namespace adsformats;
using namespace VarkoGames::VarkoAdsManager::API;
using platform::LogType;

namespace {

// The helpers play the SDK's side of an interstitial and the test plays the game's. Loaded
// preloads and fills the unit, the test then calls ShowInterstitial, and DisplayThenHide sends the
// events of the show, which the controller handles on the frames the harness runs.
class InterstitialAds : public AdsFormats {
protected:
    // Costs one load, so a test that starts here counts its own loads from 1. A failed ASSERT
    // leaves only this helper and not the calling test, so the failures that follow it may have
    // their cause here.
    void Loaded() {
        MaxAdsManager::Instance()->PreloadInterstitial();
        Fill(MediationAdFormat::Interstitial, INTER_UNIT);
        ASSERT_EQ(inter->Record().Status, AdStatus::Loaded);
    }
    // The ad comes on screen, then is dismissed.
    void DisplayThenHide() {
        // Readiness is set apart from the events. It is cleared first so that the ad being shown
        // no longer counts as available when the controller handles them.
        mediation->SetReady(MediationAdFormat::Interstitial, INTER_UNIT, false);
        Sdk(Kind::Displayed, MediationAdFormat::Interstitial, INTER_UNIT);
        Sdk(Kind::RevenuePaid, MediationAdFormat::Interstitial, INTER_UNIT);
        h.Frame();
        // Hidden is sent only after a frame has handled Displayed. The request is therefore
        // answered in the first frame and the reload starts in the second, as with a real ad that
        // stays up for a while.
        Sdk(Kind::Hidden, MediationAdFormat::Interstitial, INTER_UNIT);
        h.Frame();
    }
};

TEST_F(InterstitialAds, ALoadedAdShowsAtOnceAndItsRequesterGoesOnWhenItIsOnScreen) {
    Loaded();
    EXPECT_EQ(LoadsOf(INTER_UNIT), 1);
    EXPECT_TRUE(h.Log().Contains("Request_Load_Interstitial_300", LogType::Log));
    int closed = 0;
    // A default thread id equals no running thread, so the comparison further down also fails if
    // the answer never came.
    std::thread::id answeredOn;
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] {
        ++closed;
        answeredOn = std::this_thread::get_id();
    });
    EXPECT_EQ(ShowsOf(INTER_UNIT), 1) << "the first request of the run goes through (999 s since the last)";
    EXPECT_TRUE(inter->IsShowingInter());
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0) << "the loading state pauses the game";
    EXPECT_TRUE(h.Log().ContainsSubstring("Interstitial shown at game time"));

    mediation->SetReady(MediationAdFormat::Interstitial, INTER_UNIT, false);
    Sdk(Kind::Displayed, MediationAdFormat::Interstitial, INTER_UNIT);
    EXPECT_EQ(closed, 0) << "nothing runs on the SDK's thread";
    h.Frame();
    EXPECT_EQ(closed, 1) << "answered at display, not at dismissal";
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0) << "the game stays paused under the ad";
    ads->SetGameTimeScale(1); // a screen loaded behind the ad
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0) << "and its level waits for the close";
    EXPECT_TRUE(inter->IsShowingInter()) << "still on screen";

    Sdk(Kind::Hidden, MediationAdFormat::Interstitial, INTER_UNIT);
    h.Frame();
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1) << "resumed with the close";
    ads->SetGameTimeScale(0.5f);
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.5f) << "with no ad up the scale applies at once";
    platform::Time::SetTimeScale(1);
    EXPECT_EQ(closed, 1) << "exactly once per request";
    EXPECT_FALSE(inter->IsShowingInter());
    EXPECT_EQ(LoadsOf(INTER_UNIT), 2) << "reloaded after the show";
    // The reload goes back to the ID the preload logged, 300, and does not keep the 301 of the
    // Inter_NextLevel request that was shown.
    EXPECT_EQ(inter->Record().AdData.PlacementID, "300");
    EXPECT_EQ(inter->Record().Status, AdStatus::IsLoading);
}

// There are two different refusals here: one because a show is in progress, the other because the
// last show is too recent. Both must call their callback inside ShowInterstitial itself, so the
// answers are compared without running a frame first.
TEST_F(InterstitialAds, ASecondRequestWithinTheGapOrDuringAShowIsAnsweredAtOnceWithoutAnAd) {
    Loaded();
    std::vector<std::string> answers;
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { answers.push_back("first"); });
    // While the first is in progress: answered at once, the first one untouched.
    ads->ShowInterstitial(PlacementIDs::Inter_Replay, [&] { answers.push_back("during"); });
    EXPECT_EQ(answers, std::vector<std::string>{"during"});
    DisplayThenHide();
    EXPECT_EQ(answers, (std::vector<std::string>{"during", "first"}));

    // The reloaded ad is filled so that the coming refusal can only be due to the gap and not to a
    // missing ad.
    Fill(MediationAdFormat::Interstitial, INTER_UNIT);
    h.RunFor(10);
    int toggles = 0;
    // Added after the first show, so the count covers the refused request alone.
    VarkoAdsManagerCallbacks::Common::OnToggleLoading.Add([&](bool) { ++toggles; });
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { answers.push_back("10 s later"); });
    EXPECT_EQ(answers.back(), "10 s later");
    EXPECT_EQ(ShowsOf(INTER_UNIT), 1);
    EXPECT_EQ(toggles, 0) << "no loading state for a refused request";
    EXPECT_FALSE(ads->HasEnoughTimePassedSinceLastInter());

    // The gap counts game time: a paused game does not bring the next one closer.
    platform::Time::SetTimeScale(0);
    // If real time counted, 10 + 20 = 30 s would have passed by now and the check would be true.
    // In game time it is still about 10 s, and the 10.1 s run below brings it to about 20.1 s,
    // just over the gap.
    h.RunFor(20);
    EXPECT_FALSE(ads->HasEnoughTimePassedSinceLastInter());
    platform::Time::SetTimeScale(1);
    h.RunFor(10.1);
    EXPECT_TRUE(ads->HasEnoughTimePassedSinceLastInter());
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { answers.push_back("20 s later"); });
    // The second show has started but no Displayed event is sent, so its callback stays pending
    // and the last answer is still the refused one.
    EXPECT_EQ(ShowsOf(INTER_UNIT), 2);
    EXPECT_EQ(answers.back(), "10 s later") << "this one waits for its display";
}

// One row of the waiting test. waitForLoading goes into the controller's setting, loadsAfter
// scripts the SDK, and the last two fields are the expected outcome, with answeredAfter counted in
// seconds from the request to its callback.
struct WaitCase {
    const char* name;
    bool waitForLoading;
    double loadsAfter; // seconds; < 0: never
    double answeredAfter;
    bool shown;
};

class InterstitialWait : public InterstitialAds, public ::testing::WithParamInterface<WaitCase> {};

// Starts without Loaded, so the request finds nothing ready and has to start the load itself. A
// row with a load time follows the ad through to its display, and a row without one runs until the
// wait gives up.
TEST_P(InterstitialWait, ARequestWaitsForALoadingAdUpToItsTimeOut) {
    const WaitCase& c = GetParam();
    ads->InterstitialSetting().WaitForLoadingAdIfNotReady = c.waitForLoading;
    int closed = 0;
    const double start = Now();
    double answeredAt = -1;
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] {
        ++closed;
        answeredAt = Now();
    });
    EXPECT_EQ(LoadsOf(INTER_UNIT), 1) << "the request loads";
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0) << "the loading state is up while it waits";
    if (c.loadsAfter >= 0) {
        h.RunFor(c.loadsAfter);
        Fill(MediationAdFormat::Interstitial, INTER_UNIT);
        // The wait polls for the ad, so a few frames must pass after the fill before the show can
        // be counted.
        h.Frames(4);
        EXPECT_EQ(ShowsOf(INTER_UNIT), 1);
        Sdk(Kind::Displayed, MediationAdFormat::Interstitial, INTER_UNIT);
        h.Frame();
    } else {
        // The limit of 10 s lies above the longest expected wait of 7.05 s, so a request that is
        // never answered stops the test here instead of hanging it.
        ASSERT_TRUE(h.RunUntil([&] { return closed > 0; }, 10));
        EXPECT_EQ(ShowsOf(INTER_UNIT), 0);
        EXPECT_FALSE(inter->IsShowingInter());
        EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1) << "the loading state is closed";
    }
    EXPECT_EQ(closed, 1);
    EXPECT_NEAR(answeredAt - start, c.answeredAfter, 0.1);
    EXPECT_EQ(ShowsOf(INTER_UNIT) == 1, c.shown);
}

// The expected times allow for frames and polling: 3 s of loading plus 0.1 s up to the display,
// and 7 s or 0.5 s plus one poll of 0.05 s. With the tolerance of 0.1 s, the seven-second row
// accepts 6.95 to 7.15 s.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialWait,
                         ::testing::Values(WaitCase{"LoadsAfterThreeSeconds", true, 3, 3.1, true},
                                           WaitCase{"NeverLoadsWithinSeven", true, -1, 7.05, false},
                                           WaitCase{"NoWaitingSetMeansHalfASecond", false, -1, 0.55, false}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// The wait for an ad still loading lasts AD_LOAD_TIME_OUT real seconds at any frame rate,
// within one frame (polls of 0.05 s last two frames at 30 fps).
class InterstitialWaitFrames : public InterstitialAds, public ::testing::WithParamInterface<double> {};

// The tolerance is a single frame, so the wait has to be measured by the clock and not by counting
// polls. At 30 fps a 0.05 s poll takes two frames, about 0.067 s, and 140 such polls would last
// about 9.3 s instead of 7. The 12 s limit leaves room to see and report such a drift.
TEST_P(InterstitialWaitFrames, TheTimeOutIsSevenSecondsAtAnyFrameRate) {
    const double frame = GetParam();
    // The expected time below is written as a plain 7, so a changed constant stops the test here
    // with a clear reason.
    ASSERT_EQ(AdsRemoteConfigManager::AD_LOAD_TIME_OUT, 7);
    double answeredAt = -1;
    const double start = Now();
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { answeredAt = Now(); });
    ASSERT_TRUE(h.RunUntil([&] { return answeredAt >= 0; }, 12, frame));
    EXPECT_NEAR(answeredAt - start, 7, frame + 1e-6);
}

// Adding 0.5 before the cast rounds to the nearest integer. Without it a quotient just under 30
// would be cut to 29. The names come out as Fps30, Fps60 and Fps120.
INSTANTIATE_TEST_SUITE_P(FrameTimes, InterstitialWaitFrames, ::testing::Values(1.0 / 30, 1.0 / 60, 1.0 / 120),
                         [](const auto& info) { return "Fps" + std::to_string(int(1 / info.param + 0.5)); });

TEST_F(InterstitialAds, APreloadWhileARequestWaitsKeepsThatRequestsAnswer) {
    int closed = 0;
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { ++closed; });
    h.RunFor(1);
    MaxAdsManager::Instance()->PreloadInterstitial(); // the start-up preload, late
    Fill(MediationAdFormat::Interstitial, INTER_UNIT);
    h.Frames(4);
    ASSERT_EQ(ShowsOf(INTER_UNIT), 1);
    Sdk(Kind::Displayed, MediationAdFormat::Interstitial, INTER_UNIT);
    h.Frame();
    EXPECT_EQ(closed, 1);

    // And with nothing ever loading, the time-out still answers it.
    h.RunFor(25);
    mediation->SetReady(MediationAdFormat::Interstitial, INTER_UNIT, false);
    Sdk(Kind::Hidden, MediationAdFormat::Interstitial, INTER_UNIT);
    h.Frame();
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { ++closed; });
    MaxAdsManager::Instance()->PreloadInterstitial();
    ASSERT_TRUE(h.RunUntil([&] { return closed == 2; }, 8));
}

TEST_F(InterstitialAds, FailedLoadsRetryAfterTwoFourAndEightSecondsOfGameTime) {
    MaxAdsManager::Instance()->PreloadInterstitial();
    const double delays[] = {2, 4, 8};
    for (int i = 0; i < 3; ++i) {
        Sdk(Kind::LoadFailed, MediationAdFormat::Interstitial, INTER_UNIT);
        h.Frame();
        EXPECT_EQ(inter->Record().Status, AdStatus::WaitedToBeloaded);
        if (i == 0) {
            EXPECT_TRUE(h.Log().Contains("InterstitialAD_300_Loaded_ Failed. Retry_after_2.0_Second", LogType::Error));
        }
        h.RunFor(delays[i] - 0.1);
        EXPECT_EQ(LoadsOf(INTER_UNIT), i + 1);
        h.RunFor(0.15);
        EXPECT_EQ(LoadsOf(INTER_UNIT), i + 2) << "attempt " << i + 2;
    }
    Fill(MediationAdFormat::Interstitial, INTER_UNIT);
    // One filled load after three failures in a row clears the count.
    EXPECT_EQ(inter->Record().LoadRetryAttempts, 0);
}

TEST_F(InterstitialAds, OfflineTheRequestIsAnsweredAtOnceAndTheNextOnlineOneShows) {
    h.SetReachable(false);
    // Set directly on the clock and not through SetGameTimeScale, so the saved scale is still 1.
    // Reading 1 after the refusal shows that the closing step ran and did not just keep the
    // current value.
    platform::Time::SetTimeScale(0.5f);
    int closed = 0;
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(LoadsOf(INTER_UNIT), 1) << "a load is still asked for";
    EXPECT_FALSE(inter->IsShowingInter());
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1) << "closing restores the last saved scale";
    h.SetReachable(true);
    // This fills the load that was asked for while offline. The next request shows although hardly
    // any time has passed, so a request refused offline does not start the gap.
    Fill(MediationAdFormat::Interstitial, INTER_UNIT);
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { ++closed; });
    EXPECT_EQ(ShowsOf(INTER_UNIT), 1);
}

// A display failure ends the request just as a display does: the callback runs once, the slot is
// free again and a second load starts. That reload leaves the ID at not_set, whereas the one after
// a normal close sets 300.
TEST_F(InterstitialAds, AFailedDisplayAnswersReloadsAndFreesTheSlot) {
    Loaded();
    int closed = 0;
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { ++closed; });
    Sdk(Kind::DisplayFailed, MediationAdFormat::Interstitial, INTER_UNIT);
    h.Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(inter->IsShowingInter());
    EXPECT_EQ(inter->Record().AdData.PlacementID, "not_set");
    EXPECT_EQ(LoadsOf(INTER_UNIT), 2);
}

TEST_F(InterstitialAds, AnAdLoadedAnHourAgoIsStaleAndIsLoadedAgain) {
    Loaded();
    // Record() gives read-only access, so the cast is what lets the test age the ad. Moving the
    // expiry one second into the past spares it an hour's wait.
    auto& record = const_cast<AbstractInterstitial::InterstitialAdData&>(inter->Record());
    record.AdData.ExpiredTime = AdData::Clock::now() - std::chrono::seconds(1);
    // Nothing but the expiry has changed since Loaded, so the refusal comes from it. The first
    // load request after that replaces the old ad, and the second finds that load still running
    // and is only logged.
    EXPECT_FALSE(ads->CanShowInterstitialAd({}));
    ads->LoadInterstitial(PlacementIDs::Inter_NextLevel);
    EXPECT_EQ(LoadsOf(INTER_UNIT), 2);
    ads->LoadInterstitial(PlacementIDs::Inter_NextLevel);
    EXPECT_EQ(LoadsOf(INTER_UNIT), 2) << "a load in progress is not asked for twice";
    EXPECT_TRUE(h.Log().Contains("InterstitialAd_301_Is_Already_In_Load_Process", LogType::Error));
}

} // namespace
