// The test network's ads in a level, as a player gets them: a hint paid for with a rewarded ad
// (the free hint used up, the hint button brings up the rewarded card with the game paused
// under it, and once it has run to its end the props light up), and the app-open card when the
// minimised game comes back.
#include "game/support/GamePlayFixture.h"

#include "VarkoGames/VarkoAdsManager/PlacementIDs.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"
#include "Tessarine/LoadingUtils/LoadingScreen.h"
#include "Tessarine/Utils/ToastMessage.h"

#include "platform/core/AppSettings.h"
#include "platform/core/Json.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Outline.h"
#include "platform/sdk/local/TestAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace platform;
using gameplaytest::GamePlayScreen;
using Ads = VarkoGames::VarkoAdsManager::API::VarkoAdsManager;

namespace {

// A remote document's entries, as the remote configuration hands them out.
std::map<std::string, std::string> DocumentEntries(const std::filesystem::path& file) {
    std::ifstream in(file);
    const Json doc = Json::parse(in);
    std::map<std::string, std::string> entries;
    for (auto it = doc.at("entries").begin(); it != doc.at("entries").end(); ++it)
        entries[it.key()] = it.value().get<std::string>();
    return entries;
}

class TestAdsInALevel : public GamePlayScreen {
protected:
    void SetUp() override {
        StartAds(1);
        ASSERT_TRUE(h->RunUntil([] { return Ads::Instance()->CanShowRewardedAd({}); }, 5)) << "the preload fills";
    }
    void StartAds(double fillRate, double latency = 0.3) {
        GamePlayScreen::SetUp();
        TestAdNetworkSettings settings;
        settings.fill_rate = fillRate;
        settings.latency_s = latency;
        settings.countdown_s = 2;
        settings.autoClose = true; // nobody presses the close button
        network = sdk::TestAdNetwork::Create(settings);
        sdk::Sdk::Use(network);
        sdk::Sdk::Use(remote);
        Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper::initSuccess = true;
        bool started = false;
        Ads::Instance()->Initialize([&](bool) { started = true; });
        ASSERT_TRUE(h->RunUntil([&] { return started; }, 10)); // a splash without fill waits its time-out
    }
    static bool Lit(const std::string& name) { return FindGameObject(name)->GetComponent<Outline>()->Enabled(); }
    static Vector2 HintButtonCentre() {
        return static_cast<RectTransform*>(FindGameObject("HintButton")->GetTransform())->ScreenRect().center();
    }

    std::shared_ptr<sdk::TestAdNetwork> network;
    std::shared_ptr<testsupport::ScriptedRemoteConfig> remote = std::make_shared<testsupport::ScriptedRemoteConfig>();
};

TEST_F(TestAdsInALevel, WithNoFreeHintLeftTheRewardedAdPaysForTheOutlines) {
    Progress().UpdateFreeHint();
    ASSERT_EQ(Progress().IsFreeHint(), 0);
    Open(42); // template 2 (Crate, Anvil), past the first levels that show no hint button
    ASSERT_NE(FindGameObject("HintButton"), nullptr);
    ASSERT_FALSE(Lit("Crate"));
    h->Tap(HintButtonCentre());
    h->Frame();
    const auto card = network->CurrentOverlay();
    ASSERT_EQ(card.Kind, sdk::TestAdNetwork::OverlayKind::FullScreen);
    EXPECT_EQ(card.Title, "Test ad: Rewarded");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0) << "the game waits under the ad";
    EXPECT_FALSE(Lit("Crate")) << "nothing before the ad has run";
    ASSERT_TRUE(h->RunUntil([] { return Lit("Crate"); }, 4)) << "the reward lights the props";
    EXPECT_TRUE(Lit("Anvil"));
    EXPECT_EQ(network->CurrentOverlay().Kind, sdk::TestAdNetwork::OverlayKind::None);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(h->Log().Contains("Free dell", LogType::Log));
    EXPECT_EQ(CountEvents("ad_reward_completion"), 1);
}

// A slow network (3 s a load): the hint tapped before the rewarded ad has loaded waits under the
// shipped loading overlay, which comes up at once and goes with the answer.
class SlowAdsInALevel : public TestAdsInALevel {
protected:
    void SetUp() override {
        remote->Values =
            DocumentEntries(std::filesystem::path(RAGDOLL_ASSET_DIR) / "config" / "remote_config.json");
        StartAds(1, 3);
    }
    static GameObject* Overlay() {
        auto* screen = FindObjectOfType<Tessarine::Utils::LoadingScreen>(true);
        return screen ? screen->GetGameObject() : nullptr;
    }
};

TEST_F(SlowAdsInALevel, AHintWaitingForItsAdShowsTheLoadingOverlayUntilTheAnswer) {
    Progress().UpdateFreeHint();
    Open(42);
    ASSERT_FALSE(Ads::Instance()->CanShowRewardedAd({})) << "the rewarded preload is still loading";
    ASSERT_NE(Overlay(), nullptr) << "the facade made its overlay from the template";
    EXPECT_FALSE(Overlay()->ActiveInHierarchy());
    h->Tap(HintButtonCentre()); // the request goes out in the tap's last frame
    EXPECT_TRUE(Overlay()->ActiveInHierarchy()) << "up with the request";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(network->CurrentOverlay().Kind, sdk::TestAdNetwork::OverlayKind::None) << "no ad yet";
    ASSERT_TRUE(h->RunUntil(
        [&] { return network->CurrentOverlay().Kind != sdk::TestAdNetwork::OverlayKind::None; }, 4));
    EXPECT_TRUE(Overlay()->ActiveInHierarchy()) << "and while the ad is on screen";
    ASSERT_TRUE(h->RunUntil([] { return Lit("Crate"); }, 4)) << "the reward lights the props";
    EXPECT_FALSE(Overlay()->ActiveInHierarchy()) << "gone with the answer";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

// The network fills nothing: the hint asked for with no free hint left says so instead of
// doing nothing the player can see.
class NoAdsInALevel : public TestAdsInALevel {
protected:
    void SetUp() override { StartAds(0); }
};

TEST_F(NoAdsInALevel, AHintWithNoFreeHintAndNoAdShowsAMessage) {
    Progress().UpdateFreeHint();
    Open(42);
    ASSERT_NE(FindGameObject("HintButton"), nullptr);
    h->Tap(HintButtonCentre());
    ASSERT_TRUE(h->RunUntil([] { return FindObjectOfType<Tessarine::Utils::ToastMessage>() != nullptr; }, 12))
        << "no message after the rewarded request was refused";
    EXPECT_FALSE(Lit("Crate")) << "no reward, no outline";
    h->RunFor(3);
    EXPECT_EQ(FindObjectOfType<Tessarine::Utils::ToastMessage>(), nullptr) << "the message goes by itself";
}

// Nothing fills: the banner never loads, and the banner asked for again after the failed hint's
// loading state draws no panel (a white strip with no banner in it).
TEST_F(NoAdsInALevel, AFailedHintLeavesNoBannerPanel) {
    Progress().UpdateFreeHint();
    Open(42);
    Image* panel = Ads::Instance()->GetBannerBackGroundImage();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Ads::Instance()->IsBannerOn()) << "the level asked for its banner";
    h->Tap(HintButtonCentre());
    ASSERT_TRUE(
        h->RunUntil([] { return FindObjectOfType<Tessarine::Utils::ToastMessage>() != nullptr; }, 12));
    h->Frames(2);
    EXPECT_TRUE(Ads::Instance()->IsBannerOn()) << "the banner is wanted again after the loading state";
    EXPECT_FALSE(panel->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(network->VisibleBanners().empty());
}

TEST_F(TestAdsInALevel, RestoringTheMinimisedGameShowsTheAppOpenCardAndBringsTheBannerBack) {
    // The splash card closed seconds ago; the spacing after it is tested with the controller.
    Ads::Instance()->OpenAdSetting().MinSecondsSinceLastOpenAd = 0;
    Open(42);
    ASSERT_TRUE(h->RunUntil([] { return Ads::Instance()->CanShowOpenAd({}) && Ads::Instance()->IsBannerOn(); }, 6));
    h->RunFor(5);
    h->Focus(false); // focus alone is not leaving the game
    h->Frame();
    h->Focus(true);
    h->Frame();
    EXPECT_EQ(network->CurrentOverlay().Kind, sdk::TestAdNetwork::OverlayKind::None);
    h->Pause(true);
    h->Frame();
    h->Pause(false);
    h->Frame();
    const auto card = network->CurrentOverlay();
    ASSERT_EQ(card.Kind, sdk::TestAdNetwork::OverlayKind::FullScreen);
    EXPECT_EQ(card.Title, "Test ad: App open");
    EXPECT_TRUE(network->VisibleBanners().empty()) << "the banner is down under the card";
    ASSERT_TRUE(h->RunUntil([&] { return network->CurrentOverlay().Kind == sdk::TestAdNetwork::OverlayKind::None; }, 3));
    h->Frames(2);
    EXPECT_EQ(network->VisibleBanners().size(), 1u) << "and back after it";
}

// Replay pressed three times on level 42 with an interstitial loaded: the shipped document
// switches the replay placement off, so no card comes; the document of the code's defaults
// lets the first replay show one, and its 20 s keep the next two away.
class ReplayInterstitials : public TestAdsInALevel,
                            public ::testing::WithParamInterface<std::pair<const char*, int>> {
protected:
    void SetUp() override {
        const std::filesystem::path document = std::filesystem::path(RAGDOLL_SOURCE_DIR) / GetParam().first;
        remote->Values = DocumentEntries(document);
        ASSERT_FALSE(remote->Values.empty()) << document;
        TestAdsInALevel::SetUp();
    }
};

TEST_P(ReplayInterstitials, PressingReplayThreeTimes) {
    Open(42); // template 2, far past the level the interstitials start from
    ASSERT_TRUE(h->RunUntil([] { return Ads::Instance()->CanShowInterstitialAd({}); }, 6))
        << "an interstitial is loaded";
    int cards = 0;
    for (int press = 0; press < 3; ++press) {
        Ref<GamePlayController> before(Gp());
        FindGameObject("ReplayButton")->GetComponent<Button>()->Press();
        cards += network->CurrentOverlay().Kind == sdk::TestAdNetwork::OverlayKind::FullScreen;
        ASSERT_TRUE(h->RunUntil([&] { return !before && Gm() && Gm()->GameCamera(); }, 6))
            << "replay " << press;
        ASSERT_TRUE(h->RunUntil(
            [&] { return network->CurrentOverlay().Kind == sdk::TestAdNetwork::OverlayKind::None; }, 4));
        h->RunFor(2);
    }
    EXPECT_EQ(cards, GetParam().second);
    EXPECT_EQ(h->Log().Count(LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Documents, ReplayInterstitials,
                         ::testing::Values(std::pair<const char*, int>{"assets/config/remote_config.json", 0},
                                           std::pair<const char*, int>{
                                               "tests/fixtures/config/remote_config_frequent_ads.json", 1}),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("Shipped") : std::string("FrequentFixture");
                         });

} // namespace
