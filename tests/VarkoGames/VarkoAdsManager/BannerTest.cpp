// The banner controller on the scripted SDK, walking its state table: creation at the SDK
// position, show and hide with the panel, recreation on any change, hide while loading,
// retries, refreshes and clicks.
#include "AdsFormatFixture.h"

#include "VarkoGames/VarkoAdsManager/AdStatus.h"
#include "VarkoGames/VarkoAdsManager/PlacementIDs.h"

#include "platform/render/Screen.h"
#include "platform/ui/Image.h"

using namespace adsformats;
using namespace VarkoGames::VarkoAdsManager::API;
using platform::LogType;
using platform::sdk::BannerAnchor;

namespace {

class Banners : public AdsFormats {
protected:
    void SetUp() override {
        platform::Screen::SetSize(1080, 1920);
        AdsFormats::SetUp();
        mediation->Layout = {0, 0, 640, 100};
        mediation->Density = 2;
    }
    void TearDown() override { platform::Screen::Reset(); }
    void Request(BannerPosition position = BannerPosition::Bottom, BannerSize size = BannerSize::Adaptive) {
        ads->ShowBanner(PlacementIDs::Banner_Common, false, size, position);
    }
    void LoadResult() {
        h.Frame();
        Sdk(Kind::Loaded, MediationAdFormat::Banner, BANNER_UNIT);
        h.Frame();
    }
    std::vector<std::string> Since(std::size_t from) const {
        auto calls = mediation->Calls();
        return {calls.begin() + static_cast<long>(std::min(from, calls.size())), calls.end()};
    }
    bool PanelShown() { return ads->GetBannerBackGroundImage()->GetGameObject()->ActiveSelf(); }
    AdStatus Status() const { return banner->Record().BannerStatus; }
    static std::string Create(BannerAnchor a) { return "CreateBanner " + BANNER_UNIT + " " + std::to_string(static_cast<int>(a)); }
};

TEST_F(Banners, WalksTheStateTable) {
    int loadedEvents = 0;
    VarkoAdsManagerCallbacks::Banner::OnBannerLoadedEvent.Add([&](const AdData&) { ++loadedEvents; });

    // NotLoaded --first request--> Showed (created, loading).
    EXPECT_EQ(Status(), AdStatus::NotLoaded);
    Request();
    EXPECT_EQ(mediation->Calls().size() >= 3, true);
    EXPECT_EQ(Since(2), (std::vector<std::string>{"DestroyBanner " + BANNER_UNIT, Create(BannerAnchor::BottomCenter),
                                                  "SetBannerExtraParameter " + BANNER_UNIT + " adaptive_banner True"}));
    EXPECT_EQ(Status(), AdStatus::Showed);
    EXPECT_FALSE(PanelShown());

    // Showed --loaded, wanted--> Showed, on screen with the panel sized by the density.
    LoadResult();
    EXPECT_EQ(Status(), AdStatus::Showed);
    EXPECT_EQ(mediation->Calls().back(), "ShowBanner " + BANNER_UNIT);
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(banner->Record().BannerSizeInPixels.x, 320);
    EXPECT_FLOAT_EQ(banner->Record().BannerSizeInPixels.y, 50);
    EXPECT_TRUE(h.Log().Contains("SET BANNER BACKGROUND (320.00, 50.00)", LogType::Log));
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_GT(banner->Record().AdData.LoadTime, 0);
    const double firstLoadTime = banner->Record().AdData.LoadTime;

    // The next level's identical request changes nothing while it is shown.
    std::size_t mark = mediation->Calls().size();
    Request();
    EXPECT_TRUE(Since(mark).empty());

    // any --hide--> Loaded, hidden, panel removed; Loaded --matching request--> Showed.
    ads->HideBanner();
    EXPECT_EQ(Status(), AdStatus::Loaded);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(ads->IsBannerOn());
    Request();
    EXPECT_EQ(Status(), AdStatus::Showed);
    EXPECT_EQ(mediation->Calls().back(), "ShowBanner " + BANNER_UNIT);

    // The SDK's refreshes keep the first load time and are announced each time.
    LoadResult();
    EXPECT_EQ(loadedEvents, 2);
    EXPECT_EQ(banner->Record().AdData.LoadTime, firstLoadTime);

    // any --a different request--> Showed, the old banner destroyed and a new one created.
    mark = mediation->Calls().size();
    Request(BannerPosition::Top);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"DestroyBanner " + BANNER_UNIT, Create(BannerAnchor::TopCenter),
                                                     "SetBannerExtraParameter " + BANNER_UNIT + " adaptive_banner True"}));
    mark = mediation->Calls().size();
    Request(BannerPosition::Top, BannerSize::Banner);
    EXPECT_EQ(Since(mark).back(), "SetBannerExtraParameter " + BANNER_UNIT + " adaptive_banner False");

    // Hidden while loading: stays hidden when the result comes, Loaded.
    ads->HideBanner();
    LoadResult();
    EXPECT_EQ(Status(), AdStatus::Loaded);
    EXPECT_EQ(mediation->Calls().back(), "HideBanner " + BANNER_UNIT);
    EXPECT_FALSE(PanelShown());

    // Center goes to the top centre and draws no panel.
    Request(BannerPosition::Center);
    EXPECT_EQ(mediation->CallsStartingWith("CreateBanner").back(), Create(BannerAnchor::TopCenter));
    LoadResult();
    EXPECT_FALSE(PanelShown());
}

TEST_F(Banners, TheShownPanelFollowsATurnedScreenAndNoHiddenBannerGetsOne) {
    Request();
    LoadResult();
    ASSERT_TRUE(PanelShown());
    // Turned to landscape: the SDK lays the adaptive banner out across the new width.
    platform::Screen::SetSize(1920, 1080);
    mediation->Layout = {0, 0, 1920, 100};
    h.Frame();
    EXPECT_FLOAT_EQ(banner->Record().BannerSizeInPixels.x, 960);
    EXPECT_TRUE(h.Log().Contains("SET BANNER BACKGROUND (960.00, 50.00)", LogType::Log));
    EXPECT_TRUE(PanelShown());

    // A hidden banner's panel stays away when the screen turns back.
    ads->HideBanner();
    platform::Screen::SetSize(1080, 1920);
    h.Frame();
    EXPECT_FALSE(PanelShown());
}

TEST_F(Banners, FailedLoadsRecreateTheBannerAfterTheBackOffOrStopWithRetriesOff) {
    Request();
    Sdk(Kind::LoadFailed, MediationAdFormat::Banner, BANNER_UNIT);
    h.Frame();
    EXPECT_EQ(Status(), AdStatus::WaitedToBeloaded);
    EXPECT_EQ(banner->Record().AdData.ErrorReason, "no fill");
    h.RunFor(1.9);
    EXPECT_EQ(mediation->CallsStartingWith("CreateBanner").size(), 1u);
    h.RunFor(0.2);
    EXPECT_EQ(mediation->CallsStartingWith("CreateBanner").size(), 2u) << "2 s of game time";
    EXPECT_EQ(Status(), AdStatus::Showed);

    ads->BannerSetting().ReloadIfLoadedFail = false;
    Sdk(Kind::LoadFailed, MediationAdFormat::Banner, BANNER_UNIT);
    h.RunFor(5);
    EXPECT_EQ(Status(), AdStatus::NotLoaded);
    EXPECT_EQ(mediation->CallsStartingWith("CreateBanner").size(), 2u);
}

TEST_F(Banners, PaidReportsReachTheTrackingAndAClickWithoutPlacementReports100) {
    std::vector<std::string> clicks;
    std::vector<double> paid;
    VarkoAdsManagerCallbacks::Banner::OnBannerClickedEvent.Add([&](const AdData& d) { clicks.push_back(d.PlacementID); });
    VarkoAdsManagerCallbacks::Banner::OnBannerPaidEvent.Add([&](const AdData& d) {
        paid.push_back(d.RevenueInitMicros);
        EXPECT_EQ(d.RevenueSource, "Max");
    });
    ads->ShowBanner({}, false, BannerSize::Adaptive, BannerPosition::Bottom);
    LoadResult();
    Sdk(Kind::RevenuePaid, MediationAdFormat::Banner, BANNER_UNIT, 0.0004);
    Sdk(Kind::Clicked, MediationAdFormat::Banner, BANNER_UNIT);
    h.Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"100"});
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_NEAR(paid[0], 400, 1e-6) << "the banner's paid report overwrites the load revenue too";
}

} // namespace
