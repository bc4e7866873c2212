// The rewarded controller on the scripted SDK: the answer after dismissal with the half-second
// wait for the reward, the dropped second request, the wait for a loading ad, retries, and a
// cache of several ads of one unit.
#include "AdsFormatFixture.h"

#include "VarkoGames/VarkoAdsManager/AdStatus.h"
#include "VarkoGames/VarkoAdsManager/PlacementIDs.h"

using namespace adsformats;
using namespace VarkoGames::VarkoAdsManager::API;
using platform::LogType;

namespace {

// Show records every answer in the fixture, so tests compare the whole list and an extra answer
// shows up as an extra entry. The controller works through routines that need frames, so a test
// runs some after Show or after an SDK event before it looks at the result.
class RewardedAds : public AdsFormats {
protected:
    void Loaded() {
        MaxAdsManager::Instance()->PreloadRewardedAd();
        // Expects the first load of the test, so this helper belongs before anything else that
        // loads.
        EXPECT_EQ(LoadsOf(REWARD_UNIT), 1);
        Fill(MediationAdFormat::Rewarded, REWARD_UNIT);
        ASSERT_TRUE(ads->CanShowRewardedAd(PlacementIDs::Reward_Hint));
        h.RunFor(0.2); // the load routine sees nothing loading and ends
    }
    std::vector<bool> answers;
    // Harness time of the latest answer, or -1 while there has been none.
    double answeredAt = -1;
    void Show() {
        ads->ShowReward(PlacementIDs::Reward_Hint, [this](bool ok) {
            answers.push_back(ok);
            answeredAt = Now();
        });
    }
};

// rewardAfterDismissal also selects the script. A negative value sends the reward ahead of Hidden,
// a value from 0 up to 1 sends it that many seconds after, and a larger one such as 5 sends none.
// answeredAfter counts from the frame that handled the dismissal.
struct RewardCase {
    const char* name;
    double rewardAfterDismissal; // seconds; < 0 before it; > 1: never
    bool rewarded;
    double answeredAfter;
};

class RewardTiming : public RewardedAds, public ::testing::WithParamInterface<RewardCase> {};

// With the reward already in, the answer comes with the dismissal. With a reward at 0.3 s it comes
// about a frame later, near 0.33 s, without using up the rest of the half second. With no reward
// it is false at 0.5 s.
TEST_P(RewardTiming, TheAnswerWaitsHalfASecondAfterDismissalForTheReward) {
    const RewardCase& c = GetParam();
    Loaded();
    int completes = 0;
    VarkoAdsManagerCallbacks::Rewarded::OnRewardedCompleteEvent.Add([&](const AdData&) { ++completes; });
    Show();
    h.Frame(); // the show routine
    ASSERT_EQ(ShowsOf(REWARD_UNIT), 1);
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0) << "the loading state stays up while the ad is on screen";
    mediation->SetReady(MediationAdFormat::Rewarded, REWARD_UNIT, false);
    Sdk(Kind::Displayed, MediationAdFormat::Rewarded, REWARD_UNIT);
    if (c.rewardAfterDismissal < 0) Sdk(Kind::ReceivedReward, MediationAdFormat::Rewarded, REWARD_UNIT);
    Sdk(Kind::Hidden, MediationAdFormat::Rewarded, REWARD_UNIT);
    h.Frame();
    // Taken after the frame that handles Hidden, because the wait for the reward starts there and
    // not when the event is sent.
    const double dismissed = Now();
    if (c.rewardAfterDismissal >= 0 && c.rewardAfterDismissal < 1) {
        h.RunFor(c.rewardAfterDismissal);
        Sdk(Kind::ReceivedReward, MediationAdFormat::Rewarded, REWARD_UNIT);
    }
    ASSERT_TRUE(h.RunUntil([this] { return !answers.empty(); }, 2));
    // Runs past the end of the half-second wait, so that a second answer or a second completion
    // event would be counted.
    h.RunFor(1);
    EXPECT_EQ(answers, std::vector<bool>{c.rewarded}) << "answered once";
    EXPECT_NEAR(answeredAt - dismissed, c.answeredAfter, 0.06);
    EXPECT_EQ(completes, c.rewarded ? 1 : 0);
    EXPECT_FALSE(ads->IsShowingRewarded());
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1) << "the loading state closes with the answer";
    EXPECT_EQ(rewarded->Records().front()->Status, AdStatus::IsLoading) << "the record reloads";
    EXPECT_EQ(LoadsOf(REWARD_UNIT), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardTiming,
                         ::testing::Values(RewardCase{"RewardBeforeDismissal", -1, true, 0},
                                           RewardCase{"RewardAFewTenthsAfter", 0.3, true, 0.33},
                                           RewardCase{"NoReward", 5, false, 0.5}),
                         [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

// Unlike an interstitial request made during a show, this one gets no callback at all, not even
// false. A caller must not hold anything back until the answer to such a request comes.
TEST_F(RewardedAds, ASecondRequestWhileOneIsInProgressIsDroppedWithoutAnAnswer) {
    Loaded();
    Show();
    bool secondAnswered = false;
    ads->ShowReward(PlacementIDs::Reward_Hint, [&](bool) { secondAnswered = true; });
    h.Frame();
    EXPECT_EQ(ShowsOf(REWARD_UNIT), 1);
    Sdk(Kind::ReceivedReward, MediationAdFormat::Rewarded, REWARD_UNIT);
    Sdk(Kind::Hidden, MediationAdFormat::Rewarded, REWARD_UNIT);
    h.RunFor(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(secondAnswered);
}

TEST_F(RewardedAds, WithNoAdReadyTheRequestWaitsForTheLoadAndOpensTheLoadingStateOnce) {
    int opens = 0;
    // Adding the bool counts openings only, since a closing adds 0.
    VarkoAdsManagerCallbacks::Common::OnToggleLoading.Add([&](bool open) { opens += open; });
    Show();
    h.Frame();
    EXPECT_TRUE(h.Log().Contains("No Reward Ad Fround, Try Load new reward ad", LogType::Warning));
    EXPECT_EQ(LoadsOf(REWARD_UNIT), 1) << "the request starts the loading";
    // Two seconds are well inside the seven-second limit, so the request is still waiting when the
    // ad arrives. The short run after the fill gives the routine time to notice it.
    h.RunFor(2);
    Fill(MediationAdFormat::Rewarded, REWARD_UNIT);
    h.RunFor(0.2);
    EXPECT_EQ(ShowsOf(REWARD_UNIT), 1);
    EXPECT_EQ(opens, 1);
    Sdk(Kind::Hidden, MediationAdFormat::Rewarded, REWARD_UNIT);
    h.RunFor(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(RewardedAds, NothingReadyAnswersFalseAfterTheTimeOutOrAtOnceOffline) {
    const double start = Now();
    Show();
    ASSERT_TRUE(h.RunUntil([this] { return !answers.empty(); }, 9));
    EXPECT_NEAR(answeredAt - start, 7, 0.15);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(ads->IsShowingRewarded());
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1);
    EXPECT_TRUE(h.Log().Contains("Show rewarded ad 201 fails. No ad loaded yet.", LogType::Warning));

    h.SetReachable(false);
    // Added after the first request has ended, so its loading state is not counted. The offline
    // request is answered within one frame, while the one before it took about 7 s.
    int opens = 0;
    VarkoAdsManagerCallbacks::Common::OnToggleLoading.Add([&](bool open) { opens += open; });
    Show();
    h.Frame();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(opens, 0) << "no loading state offline";
}

// No ad within AD_LOAD_TIME_OUT: the answer comes after that many real seconds at any frame
// rate, within one frame.
class RewardedWaitFrames : public RewardedAds, public ::testing::WithParamInterface<double> {};

// The wait may overrun by one frame at most, so at 30 fps the answer has to come by about 7.033 s.
// Adding up nominal poll lengths would drift further than that at low frame rates.
TEST_P(RewardedWaitFrames, TheTimeOutIsSevenSecondsAtAnyFrameRate) {
    const double frame = GetParam();
    ASSERT_EQ(AdsRemoteConfigManager::AD_LOAD_TIME_OUT, 7);
    const double start = Now();
    Show();
    ASSERT_TRUE(h.RunUntil([this] { return !answers.empty(); }, 12, frame));
    EXPECT_NEAR(answeredAt - start, 7, frame + 1e-6);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// The 0.5 rounds the quotient, so a value just below 120 still gives Fps120.
INSTANTIATE_TEST_SUITE_P(FrameTimes, RewardedWaitFrames, ::testing::Values(1.0 / 30, 1.0 / 60, 1.0 / 120),
                         [](const auto& info) { return "Fps" + std::to_string(int(1 / info.param + 0.5)); });

// The delays double as they do for interstitials, but they run on the real clock. With the game
// stopped, the third retry is still missing 7.9 s after its failure and has started by 8.05 s.
TEST_F(RewardedAds, FailedLoadsRetryAfterTwoFourAndEightSecondsOfRealTime) {
    MaxAdsManager::Instance()->PreloadRewardedAd();
    const double delays[] = {2, 4, 8};
    for (int i = 0; i < 3; ++i) {
        Sdk(Kind::LoadFailed, MediationAdFormat::Rewarded, REWARD_UNIT);
        h.Frame();
        if (i == 0) {
            EXPECT_TRUE(h.Log().Contains("RewardAd0_Loaded_ Failed. Retry_after_2.0_Second", LogType::Error));
        }
        platform::Time::SetTimeScale(0); // real time: a paused game does not hold the retry
        h.RunFor(delays[i] - 0.1);
        EXPECT_EQ(LoadsOf(REWARD_UNIT), i + 1);
        h.RunFor(0.15);
        EXPECT_EQ(LoadsOf(REWARD_UNIT), i + 2) << "attempt " << i + 2;
        platform::Time::SetTimeScale(1);
    }
}

TEST_F(RewardedAds, WithTwoCachedAdsPerUnitEachLoadResultReachesTheRecordThatAskedForIt) {
    // Set before the preload, which then works with two records for the one unit.
    ads->RewardedSetting().SetRewardedCacheAds(2);
    MaxAdsManager::Instance()->PreloadRewardedAd();
    const auto& records = rewarded->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->AdData.PlacementID, "0");
    EXPECT_EQ(records[1]->AdData.PlacementID, "1");
    // Both records share a unit, so a result alone does not say which of them it belongs to.
    // Loading them one at a time settles that: the first fill goes to records[0], and only then
    // does records[1] have a load waiting for the second.
    Fill(MediationAdFormat::Rewarded, REWARD_UNIT);
    h.RunFor(0.2);
    EXPECT_EQ(records[0]->Status, AdStatus::Loaded);
    ASSERT_EQ(records[1]->Status, AdStatus::IsLoading) << "the unit's records load one after another";
    Fill(MediationAdFormat::Rewarded, REWARD_UNIT);
    h.RunFor(0.2);
    EXPECT_EQ(records[1]->Status, AdStatus::Loaded);
    EXPECT_EQ(records[0]->Status, AdStatus::Loaded);

    // The show's events go to the record shown; the other stays ready.
    Show();
    h.Frame();
    Sdk(Kind::ReceivedReward, MediationAdFormat::Rewarded, REWARD_UNIT);
    Sdk(Kind::Hidden, MediationAdFormat::Rewarded, REWARD_UNIT);
    h.RunFor(0.2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Had the reward or the dismissal reached the wrong record, this one would have left Loaded.
    EXPECT_EQ(records[1]->Status, AdStatus::Loaded);
}

} // namespace
