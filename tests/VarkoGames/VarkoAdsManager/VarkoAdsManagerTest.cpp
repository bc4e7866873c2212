/*
 * Checks the ads facade through the one instance that VarkoAdsManager::Instance() returns, in an
 * engine that the fixture's harness brings up anew for each facade test, and then the plain
 * records and fixed numbers the game passes to it. The calls under test act on state that lives
 * outside the facade: the time scale, the screen size and safe area, the stored preferences and
 * the loading callback. A test that depends on such a value sets it first and reads the effect
 * back afterwards. The requests are made before the ads are initialised, so they show what a
 * caller gets in that state.
 */
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "VarkoGames/VarkoAdsManager/AdStatus.h"
#include "VarkoGames/VarkoAdsManager/AdsNetwork.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace VarkoGames::VarkoAdsManager::API;

namespace {

class AdsFacade : public ::testing::Test {
protected:
    // Screen is static and outlives the fixture, so a size or safe area set by one test would
    // otherwise reach the next. TearDown runs before the members are destroyed, while the harness
    // still stands.
    void TearDown() override { Screen::Reset(); }
    Harness h;
};

TEST_F(AdsFacade, IsMadeOnceFromItsTemplateWithTheBannerPanelHidden) {
    VarkoAdsManager* ads = VarkoAdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->GetGameObject()->GetScene(), h.GetEngine().DontDestroyScene());
    Image* panel = ads->GetBannerBackGroundImage();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ads->IsItitialized());

    // A second component can be added, but it comes out marked for destruction and the first one
    // stays the instance.
    auto* second = GameObject::Create("Another")->AddComponent<VarkoAdsManager>();
    EXPECT_TRUE(second->IsDestroyMarked());
    EXPECT_EQ(VarkoAdsManager::Instance(), ads);

    // Settings a new record holds.
    VarkoAdsManager::RewardedSettingData rewarded;
    EXPECT_EQ(rewarded.RewardedCacheAds(), 1);
    // Zero reads back as 1, so the cache count does not fall below one ad, while 3 is taken as
    // given.
    rewarded.SetRewardedCacheAds(0);
    EXPECT_EQ(rewarded.RewardedCacheAds(), 1);
    rewarded.SetRewardedCacheAds(3);
    EXPECT_EQ(rewarded.RewardedCacheAds(), 3);
    EXPECT_EQ(ads->GeneralSetting().PreloadAds,
              (std::vector<AdFormat>{AdFormat::OpenAd, AdFormat::Interstitial, AdFormat::Rewarded}));
    EXPECT_EQ(ads->RemoteConfigSetting().ads_Placement_Config_Key, "ads_placement_config_2");
    EXPECT_EQ(ads->RemoteConfigSetting().SESSION_BEFORE_FIRST_OPENAD, 2);
    EXPECT_EQ(ads->OpenAdSetting().PlacementIdSplashResume, "402");
    EXPECT_FLOAT_EQ(ads->BannerSetting().BannerBorderSize.x, 15);
}

TEST_F(AdsFacade, RequestsBeforeInitialisationAnswerAtOnce) {
    VarkoAdsManager* ads = VarkoAdsManager::Instance();
    // A scale of 0.5 makes both mistakes visible at the end: a pause would leave 0, and a needless
    // restore to normal speed would leave 1.
    Time::SetTimeScale(0.5f);
    int closed = 0;
    std::vector<bool> rewards, consent;
    // Game flow waits on these callbacks, so an interstitial or open ad that cannot show must
    // still report itself closed, and a reward must answer false exactly once. The consent form
    // differs: its callback stays uncalled.
    ads->ShowInterstitial(PlacementIDs::Inter_NextLevel, [&] { ++closed; });
    ads->ShowOpenAd(PlacementIDs::Ad_Open, [&] { ++closed; });
    ads->ShowReward(PlacementIDs::Reward_Hint, [&](bool ok) { rewards.push_back(ok); });
    ads->ShowConsentForm([&](bool ok) { consent.push_back(ok); });
    ads->ShowBanner(PlacementIDs::Banner_Common, true, BannerSize::Adaptive, BannerPosition::Bottom);
    ads->LoadInterstitial(PlacementIDs::Inter_Replay);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_TRUE(consent.empty()) << "the consent form is not answered before initialisation";
    EXPECT_FALSE(ads->IsBannerOn());
    EXPECT_FALSE(ads->IsShowingInterstitial());
    EXPECT_FALSE(ads->IsShowingRewarded());
    EXPECT_FALSE(ads->IsShowingOpenAd());
    EXPECT_FALSE(ads->CanShowInterstitialAd(PlacementIDs::Inter_NextLevel));
    EXPECT_FALSE(ads->CanShowRewardedAd(PlacementIDs::Reward_Hint));
    EXPECT_FALSE(ads->IsUserInGDPRGeography());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f) << "no loading state";
    EXPECT_TRUE(ads->CanShowAds());

    // Removing ads takes effect at once and is stored as 1, or 0 when undone. It blocks a single
    // placement as well as the general check.
    ads->SetRemoveAd(true);
    EXPECT_TRUE(h.Log().Contains("SET REMOVE AD:True", LogType::Log));
    EXPECT_EQ(PlayerPrefs::GetInt(VarkoAdsManager::PREF_REMOVE_AD), 1);
    EXPECT_FALSE(ads->CanShowAds());
    EXPECT_FALSE(ads->CanShowAdWithPlacementID(PlacementIDs::Banner_Common));
    ads->SetRemoveAd(false);
    EXPECT_EQ(PlayerPrefs::GetInt(VarkoAdsManager::PREF_REMOVE_AD), 0);
    EXPECT_TRUE(ads->CanShowAdWithPlacementID(PlacementIDs::Banner_Common));
}

TEST_F(AdsFacade, LoadingStatePausesGameTimeAndRestoresTheLatestScale) {
    VarkoAdsManager* ads = VarkoAdsManager::Instance();
    std::vector<bool> toggles;
    // The test object is the key under which the callback is added and later removed. The lambda
    // refers to a local vector, so it has to be removed before the test returns.
    VarkoAdsManagerCallbacks::Common::OnToggleLoading.Add(this, [&](bool on) { toggles.push_back(on); });
    // The scale in force when loading starts is the one that must come back: 0.5 goes to 0 and
    // returns to 0.5, not to 1.
    Time::SetTimeScale(0.5f);
    ads->ToggleLoading(true);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    ads->ToggleLoading(false);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    VarkoAdsManagerCallbacks::Common::OnToggleLoading.Remove(this);
}

TEST_F(AdsFacade, BannerPanelFramesTheBannerAtItsPlace) {
    Screen::SetSize(1080, 1920);
    VarkoAdsManager* ads = VarkoAdsManager::Instance();
    Image* panel = ads->GetBannerBackGroundImage();
    struct Case {
        BannerPosition position;
        float x, y; // centre, pixels
    };
    // The panel is the banner plus 15 pixels each way, so 320 x 50 becomes 335 x 65. Its centre
    // lies half its size from the edges it touches: 65 / 2 = 32.5 from the bottom, 1920 - 32.5 =
    // 1887.5 for the top, 335 / 2 = 167.5 from the left and 1080 - 167.5 = 912.5 for the right.
    const Case cases[] = {
        {BannerPosition::Bottom, 540, 32.5f},     {BannerPosition::Top, 540, 1887.5f},
        {BannerPosition::BottomLeft, 167.5f, 32.5f}, {BannerPosition::TopRight, 912.5f, 1887.5f},
    };
    for (const auto& c : cases) {
        ads->ToggleBannerBackGround(true, {320, 50}, c.position);
        ASSERT_TRUE(panel->GetGameObject()->ActiveSelf());
        // No frame passes between the toggle and the check, so the layout is run by hand before
        // the rectangle is read.
        UiSystem::Current()->LayoutNow();
        Rect r = dynamic_cast<RectTransform*>(panel->GetTransform())->ScreenRect();
        EXPECT_NEAR(r.width, 335, 0.01);
        EXPECT_NEAR(r.height, 65, 0.01);
        EXPECT_NEAR(r.center().x, c.x, 0.01) << int(c.position);
        EXPECT_NEAR(r.center().y, c.y, 0.01) << int(c.position);
    }
    EXPECT_TRUE(h.Log().Contains("SET BANNER BACKGROUND (320.00, 50.00)", LogType::Log));
    // A phone's home bar (102 px) and notch (141 px): the panel stands inside the safe area, as
    // the banner does.
    Screen::SetSafeArea(Rect(0, 102, 1080, 1920 - 102 - 141));
    // The insets move only the heights: 102 + 32.5 = 134.5 at the bottom and 1920 - 141 - 32.5 =
    // 1746.5 at the top. The safe area keeps the full width, so the x values match those above.
    const Case insetCases[] = {
        {BannerPosition::Bottom, 540, 134.5f},
        {BannerPosition::TopLeft, 167.5f, 1746.5f},
        {BannerPosition::BottomRight, 912.5f, 134.5f},
    };
    for (const auto& c : insetCases) {
        ads->ToggleBannerBackGround(true, {320, 50}, c.position);
        UiSystem::Current()->LayoutNow();
        Rect r = dynamic_cast<RectTransform*>(panel->GetTransform())->ScreenRect();
        EXPECT_NEAR(r.center().x, c.x, 0.01) << "inset " << int(c.position);
        EXPECT_NEAR(r.center().y, c.y, 0.01) << "inset " << int(c.position);
    }
    Screen::ClearSafeArea();
    // A centred banner gets no panel even when one is asked for. The loop left the panel active,
    // so this sees it being hidden.
    ads->ToggleBannerBackGround(true, {320, 50}, BannerPosition::Center);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    // Shown first, so that the call with false has something to hide.
    ads->ToggleBannerBackGround(true, {320, 50}, BannerPosition::Bottom);
    ads->ToggleBannerBackGround(false, {320, 50}, BannerPosition::Bottom);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

TEST(AdRecords, NewDataAndTheGameVocabulary) {
    AdData d;
    EXPECT_EQ(d.PlacementID, "not_set");
    EXPECT_TRUE(d.AdID.empty());
    EXPECT_EQ(d.AdFormat, AdFormat::Banner);
    for (const std::string* s : {&d.AdSourceID, &d.AdSourceName, &d.ErrorReason, &d.RevenueSource}) EXPECT_EQ(*s, "unknown");
    EXPECT_EQ(d.RevenueBoosterCheck, "false");
    EXPECT_EQ(d.SdkType, "default");
    // A new record has equal request and expiry times, both taken at its creation; the five
    // seconds leave room for a slow machine.
    EXPECT_EQ(d.RequestTime, d.ExpiredTime);
    EXPECT_LE(std::chrono::system_clock::now() - d.RequestTime, std::chrono::seconds(5));

    EXPECT_EQ(PlacementIDs::Banner_Common, "101");
    EXPECT_EQ(PlacementIDs::Reward_Hint, "201");
    EXPECT_EQ(PlacementIDs::Inter_NextLevel, "301");
    EXPECT_EQ(PlacementIDs::Inter_Replay, "302");
    EXPECT_EQ(PlacementIDs::Ad_Open, "401");
    EXPECT_EQ(PlacementIDs::Ad_Resume, "402");
    EXPECT_EQ(int(AdFormat::InterstitialSplash), 7);
    EXPECT_EQ(int(AdStatus::Showed), 4);
    EXPECT_EQ(int(BannerPosition::TopRight), 6);
    EXPECT_EQ(int(BannerSize::LeaderBoard), 5);
    EXPECT_EQ(int(AdsNetwork::AppLovinMAX), 5);
}

} // namespace
