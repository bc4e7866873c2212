/*
 * Runs one banner record from request to screen. ShowBanner either shows the existing banner again
 * or writes the new settings into the record and starts a load; the network's answer comes back
 * through OnBannerAdLoaded or OnBannerAdLoadedFail. isBannerOpened carries the player-facing wish
 * across that gap, while _bannerLoaded says whether there is a banner to put the facade's panel
 * under. Network events are passed on to the shared callbacks together with the record's ad data.
 */
#include "VarkoGames/VarkoAdsManager/AbstractBanner.h"

#include "VarkoGames/VarkoAdsManager/LoadRetry.h"
#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"
#include "VarkoGames/VarkoAdsManager/NetworkFactory.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"

#include "platform/core/Debug.h"

#include <chrono>
#include <cstdio>

namespace VarkoGames::VarkoAdsManager::API {

namespace {

using Callbacks = VarkoAdsManagerCallbacks::Banner;

// Every banner event goes out through here, and one without listeners is skipped.
void Raise(platform::Event<const AdData&>& event, const AdData& adData) {
    if (event.Count()) event.Invoke(adData);
}

} // namespace

void AbstractBanner::ShowBanner(const std::string& placementID, bool isCollapsible, BannerSize size,
                                BannerPosition position) {
    // The wish is stored before any branch, because a load finishing later reads it to choose
    // between showing and hiding.
    isBannerOpened = true;
    isCollapsibleOpened = isCollapsible;
    BannerData& b = bannerAdData;
    // With a unit already set, an empty placement ignores the size, position and collapsible
    // arguments: the banner comes back as it was created. Without a unit the request goes on as a
    // normal load.
    if (placementID.empty() && !b.AdData.AdID.empty()) {
        ShowNetworkBanner();
        return;
    }
    const std::string unit = NetworkFactory::GetNetWorkAdID(placementID);
    // All four settings must match and the network must agree, otherwise the banner is loaded
    // anew. A repeated request for one already marked Showed changes nothing.
    if (b.AdData.AdID == unit && b.IsCollapsible == isCollapsible && b.BannerSize == size &&
        b.BannerPosition == position && CanShowBanner()) {
        if (b.BannerStatus != AdStatus::Showed) ShowNetworkBanner();
        return;
    }
    b.AdData.PlacementID = placementID;
    b.AdData.AdID = unit;
    b.BannerSize = size;
    b.BannerPosition = position;
    b.IsCollapsible = isCollapsible;
    LoadNetworkBanner();
}

void AbstractBanner::HideBanner() {
    isBannerOpened = false;
    // Without a unit no banner was ever requested, so clearing the wish is enough.
    if (!bannerAdData.AdData.AdID.empty()) HideNetworkBanner();
}

void AbstractBanner::LoadNetworkBanner() {
    _bannerLoaded = false;
    // Zero marks the load time as not yet measured; OnBannerAdLoaded fills it only while it is
    // zero.
    bannerAdData.AdData.LoadTime = 0;
    bannerAdData.BannerStatus = AdStatus::Showed;
    bannerAdData.AdData.RequestTime = AdData::Clock::now();
    _requestedAt = MaxAdEvents::Now();
}

void AbstractBanner::ShowNetworkBanner() {
    platform::Debug::Log("Show Network Banner");
    bannerAdData.BannerStatus = AdStatus::Showed;
    // Re-shown after the loading state, a banner that never loaded has nothing to sit on the
    // panel: it would be a bare strip.
    VarkoAdsManager::Instance()->ToggleBannerBackGround(_bannerLoaded, bannerAdData.BannerSizeInPixels,
                                                        bannerAdData.BannerPosition);
}

void AbstractBanner::HideNetworkBanner() {
    // _bannerLoaded is left alone, so showing the banner again later still knows whether to place
    // the panel.
    bannerAdData.BannerStatus = AdStatus::Loaded;
    VarkoAdsManager::Instance()->ToggleBannerBackGround(false, {0, 0}, BannerPosition::Bottom);
}

void AbstractBanner::OnBannerAdLoaded() {
    BannerData& b = bannerAdData;
    b.BannerStatus = AdStatus::IsLoading;
    b.LoadRetryAttempts = 0;
    _bannerLoaded = true;
    // A banner hidden while it loaded stays hidden.
    if (isBannerOpened)
        ShowNetworkBanner();
    else
        HideNetworkBanner();
    // The network refreshes the banner by itself: the first result keeps its time.
    if (b.AdData.LoadTime == 0)
        b.AdData.LoadTime = MaxAdEvents::MillisecondsSince(_requestedAt);
    char text[32];
    std::snprintf(text, sizeof text, "%g", b.AdData.LoadTime);
    platform::Debug::Log("Banner_" + b.AdData.PlacementID + "_Loaded_Successed_In_" + text);
    Raise(Callbacks::OnBannerLoadedEvent, b.AdData);
}

// Attempts count up from 1 over failures in a row and go back to 0 on a successful load; the count
// is handed to LoadRetry with each new try. The retry calls LoadNetworkBanner directly, with the
// settings already in the record.
void AbstractBanner::OnBannerAdLoadedFail() {
    _bannerLoaded = false;
    auto& setting = VarkoAdsManager::Instance()->BannerSetting();
    if (setting.ReloadIfLoadedFail) {
        bannerAdData.BannerStatus = AdStatus::WaitedToBeloaded;
        bannerAdData.LoadRetryAttempts += 1;
        LoadRetry::Schedule(this, setting.LoadFailedRetryAttempts, bannerAdData.LoadRetryAttempts, false,
                            [this] { LoadNetworkBanner(); });
    } else {
        bannerAdData.BannerStatus = AdStatus::NotLoaded;
    }
    Raise(Callbacks::OnBannerLoadedFailedEvent, bannerAdData.AdData);
}

void AbstractBanner::OnAdPaid() { Raise(Callbacks::OnBannerPaidEvent, bannerAdData.AdData); }

void AbstractBanner::OnAdClicked() {
    // The fallback is written into the record itself, so later events carry it too.
    if (bannerAdData.AdData.PlacementID.empty()) bannerAdData.AdData.PlacementID = "100";
    Raise(Callbacks::OnBannerClickedEvent, bannerAdData.AdData);
}

void AbstractBanner::OnAdOpened() { Raise(Callbacks::OnBannerDisplayedEvent, bannerAdData.AdData); }

void AbstractBanner::OnAdFailedToOpen() { Raise(Callbacks::OnBannerFailedToDisplayEvent, bannerAdData.AdData); }

void AbstractBanner::OnAdClosed() { Raise(Callbacks::OnBannerClosedEvent, bannerAdData.AdData); }

} // namespace VarkoGames::VarkoAdsManager::API
