// The banner controller: one banner for the game, created at the requested position and size
// class, shown and hidden as the game and the facade ask, reloaded after failures, with the
// facade's panel kept under it while it is on screen. The network hooks do nothing here (no
// banner ever exists); MaxBanner binds them to the mediation SDK. Main thread only: network
// events arrive through ThreadDispatcher.
//
// | from     | event                                            | to                               |
// |----------|--------------------------------------------------|----------------------------------|
// | NotLoaded| first show request                               | Showed (created, loading)        |
// | Showed   | loaded, banner wanted                            | Showed (on screen, panel placed) |
// | Showed   | loaded, banner not wanted                        | Loaded (hidden)                  |
// | any      | hide request with a unit set                     | Loaded (hidden, panel removed)   |
// | Loaded   | show request matching the created banner         | Showed                           |
// | any      | show request differing in unit, size class, position or collapsible flag | Showed (recreated) |
// | Showed   | load failed, retry on                            | WaitedToBeloaded, then Showed    |
// | Showed   | load failed, retry off                           | NotLoaded                        |
// IsLoading passes only for an instant while a load result is handled.
#pragma once

#include "VarkoGames/VarkoAdsManager/AdData.h"
#include "VarkoGames/VarkoAdsManager/AdStatus.h"
#include "VarkoGames/VarkoAdsManager/BannerPosition.h"
#include "VarkoGames/VarkoAdsManager/BannerSize.h"

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <string>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractBanner : public platform::Component {
public:
    class BannerData {
    public:
        BannerData() { AdData.AdFormat = API::AdFormat::Banner; }
        API::AdData AdData;
        API::BannerSize BannerSize = API::BannerSize::Adaptive;
        platform::Vector2 BannerSizeInPixels{0, 0}; // the shown banner, in density-free pixels
        API::BannerPosition BannerPosition = API::BannerPosition::Bottom;
        AdStatus BannerStatus = AdStatus::NotLoaded;
        bool IsCollapsible = false;
        std::int32_t LoadRetryAttempts = 0;
    };

    // An empty placement shows the banner already created again.
    virtual void ShowBanner(const std::string& placementID, bool isCollapsible, BannerSize size, BannerPosition position);
    virtual void HideBanner();
    // The banner is wanted on screen.
    virtual bool IsBannerOn() const { return isBannerOpened; }

    const BannerData& Record() const { return bannerAdData; }

protected:
    virtual void LoadNetworkBanner();
    virtual void ShowNetworkBanner();
    virtual void HideNetworkBanner();
    virtual bool CanShowBanner() { return false; }

    void OnBannerAdLoaded();
    void OnBannerAdLoadedFail();
    void OnAdPaid();
    void OnAdClicked();
    void OnAdOpened();
    void OnAdFailedToOpen();
    void OnAdClosed();
    void OnAdImpressionRecorded() {}

    BannerData bannerAdData;
    bool isBannerOpened = false;
    bool isCollapsibleOpened = false;
    bool _bannerLoaded = false; // the banner created last has loaded: the panel needs one on it
    double _requestedAt = 0;    // engine real time of the last load request
};

} // namespace VarkoGames::VarkoAdsManager::API
