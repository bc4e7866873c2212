/*
 * Keeps one app-open ad slot stocked and decides when it goes on screen. LoadOpenAd picks the ad
 * unit and drops requests already covered, LoadNetworkOpenAd stamps the record, and the result
 * handlers move its status on. A show queues the caller's callback in the record; the close or
 * display-failure handler runs that queue, swaps in a fresh record and may start the next load.
 * Resuming the app takes the same show path once its time limits are met.
 */
#include "VarkoGames/VarkoAdsManager/AbstractOpenAd.h"

#include "VarkoGames/VarkoAdsManager/AbstractNetworkAdsManager.h"
#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"
#include "VarkoGames/VarkoAdsManager/LoadRetry.h"
#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"
#include "VarkoGames/VarkoAdsManager/NetworkFactory.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

#include <chrono>
#include <cstdio>

namespace VarkoGames::VarkoAdsManager::API {

namespace {

using Callbacks = VarkoAdsManagerCallbacks::OpenAd;
// Applied twice: from the request, so an unanswered load cannot block new ones for good, and again
// from the moment the ad arrives.
constexpr auto STALE_AFTER = std::chrono::hours(4);

VarkoAdsManager::OpenAdSettingData& Setting() { return VarkoAdsManager::Instance()->OpenAdSetting(); }

void Raise(platform::Event<const AdData&>& event, const AdData& adData) {
    if (event.Count()) event.Invoke(adData);
}

} // namespace

void AbstractOpenAd::Update() { openAdCountTime += platform::Time::DeltaTime(); }

void AbstractOpenAd::PreloadOpenAd() {
    openAdData.AdData.AdID = NetworkFactory::GetOpenAdID();
    openAdData.AdData.PlacementID = Setting().PlacementIdSplashResume;
    LoadOpenAd({});
}

void AbstractOpenAd::LoadOpenAd(const std::string& placementID) {
    const std::string placement = placementID.empty() ? DEFAULT_PLACEMENT : placementID;
    platform::Debug::Log("Request Load OpenAd " + placement);
    AdData& ad = openAdData.AdData;
    ad.PlacementID = placement;
    std::string unit = NetworkFactory::GetNetWorkAdID(placement);
    if (unit.empty()) unit = NetworkFactory::GetOpenAdID();
    // A changed unit resets the status to NotLoaded, which defeats the check below, so the new
    // unit loads even when the old ad has hours left.
    if (!unit.empty() && unit != ad.AdID) {
        ad.AdID = unit;
        openAdData.Status = AdStatus::NotLoaded;
    }
    // Any status but NotLoaded counts as covered until ExpiredTime. After an unanswered request at
    // 10:00, a call at 11:00 returns here and one at 14:00 starts a new load.
    if (openAdData.Status != AdStatus::NotLoaded && AdData::Clock::now() < ad.ExpiredTime) {
        platform::Debug::Log("OpenAd_" + placement + "_Is_Already_In_Load_Process");
        return;
    }
    LoadNetworkOpenAd();
}

void AbstractOpenAd::LoadNetworkOpenAd() {
    AdData& ad = openAdData.AdData;
    openAdData.Status = AdStatus::IsLoading;
    ad.RequestTime = AdData::Clock::now();
    _requestedAt = MaxAdEvents::Now();
    ad.ExpiredTime = ad.RequestTime + STALE_AFTER;
    platform::Debug::Log("Start Load Open Ad " + ad.PlacementID);
    if (ad.AdID.empty()) ad.AdID = NetworkFactory::GetOpenAdID();
}

bool AbstractOpenAd::IsOpenAdReadyToShow() {
    if (openAdData.AdData.AdID.empty()) openAdData.AdData.AdID = NetworkFactory::GetOpenAdID();
    return IsOpenAdFromNetworkReady();
}

void AbstractOpenAd::ShowOpenAd(const std::string& placementID, std::function<void()> onAdClosed) {
    platform::Debug::Log("Request Show OpenAd " + placementID);
    openAdData.AdData.PlacementID = placementID;
    if (onAdClosed) openAdData.OnAdClosedCallback.push_back(std::move(onAdClosed));
    // The ad on screen answers this request too when it closes.
    if (openAdData.Status == AdStatus::Showed) return;
    if (IsOpenAdReadyToShow()) {
        VarkoAdsManager* ads = VarkoAdsManager::Instance();
        AbstractNetworkAdsManager* manager = ads->ActiveAdsManager();
        // The restore step is queued only if a banner was up, and behind the caller's callback, so
        // the caller is answered before the banner returns. A display failure runs the same queue
        // and restores it too.
        if (manager && manager->IsBannerOn()) {
            ads->HideBanner();
            openAdData.OnAdClosedCallback.push_back(
                [] { VarkoAdsManager::Instance()->ShowBanner({}, false, BannerSize::Adaptive, BannerPosition::Bottom); });
        }
        ShowNetworkOpenAd();
        return;
    }
    platform::Debug::LogError("OpenAd_" + placementID + "_Is_Not_Ready_To_Show");
    // Answered now and forgotten: a later request must not answer this caller again.
    RunClosedCallbacks();
}

void AbstractOpenAd::ShowNetworkOpenAd() {
    openAdData.Status = AdStatus::Showed;
    platform::Debug::Log("Start Show Open Ad " + openAdData.AdData.PlacementID);
}

void AbstractOpenAd::RunClosedCallbacks() {
    // Taking the list out first lets a callback queue something new without changing the vector
    // being looped over. The clear is needed because a moved-from vector has no guaranteed
    // contents.
    auto callbacks = std::move(openAdData.OnAdClosedCallback);
    openAdData.OnAdClosedCallback.clear();
    for (auto& cb : callbacks)
        if (cb) cb();
}

void AbstractOpenAd::OnApplicationPause(bool paused) {
    VarkoAdsManager* ads = VarkoAdsManager::Instance();
    if (!ads->IsItitialized()) return;
    if (ads->IsShowingInterstitial() || ads->IsShowingRewarded()) return;
    if (!ads->CanShowAds()) return;
    const auto& setting = Setting();
    if (!AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(setting.PlacementIdSplashResume)) return;
    if (paused) return;
    if (!setting.ShowAdResume) return;
    // Counts from this component's creation, not from the last ad: with an interval of 30, a
    // resume at 20 shows nothing and one at 45 goes on to the next test.
    if (openAdCountTime < setting.TimeIntervalBetweenAds) return;
    // Coming back often must not bring a card each time.
    if (_lastClosedAt >= 0 && openAdCountTime - _lastClosedAt < setting.MinSecondsSinceLastOpenAd) return;
    std::string placement = setting.PlacementIdSplashResume;
    if (placement.empty() && NetworkFactory::GetNetWorkAdID({}).empty()) {
        openAdData.AdData.AdID = NetworkFactory::GetOpenAdID();
        placement = "NotSet";
    }
    ShowOpenAd(placement, nullptr);
}

// ---- network results, on the main thread --------------------------------------------------------

void AbstractOpenAd::OnOpenAdLoaded() {
    Raise(Callbacks::OnOpenAdLoadedEvent, openAdData.AdData);
    AdData& ad = openAdData.AdData;
    openAdData.Status = AdStatus::Loaded;
    openAdData.LoadedRetryAttempts = 0;
    ad.LoadTime = MaxAdEvents::MillisecondsSince(_requestedAt);
    ad.ExpiredTime = AdData::Clock::now() + STALE_AFTER;
    char text[32];
    std::snprintf(text, sizeof text, "%g", ad.LoadTime);
    platform::Debug::Log("Open Ad Loaded " + ad.PlacementID + " Successed_Load_Time_" + text);
}

void AbstractOpenAd::OnOpenAdLoadedFailed() {
    Raise(Callbacks::OnOpenAdLoadedFailedEvent, openAdData.AdData);
    const auto& setting = Setting();
    const std::string& placement = openAdData.AdData.PlacementID;
    // Without retries the status returns to NotLoaded, so the next LoadOpenAd starts at once
    // instead of waiting for the failed request to expire.
    if (!setting.ReloadIfLoadedFail) {
        openAdData.Status = AdStatus::NotLoaded;
        openAdData.LoadedRetryAttempts = 0;
        platform::Debug::LogError("Open Ad Loaded " + placement + " Failed. Top Loading Ads");
        return;
    }
    openAdData.Status = AdStatus::WaitedToBeloaded;
    openAdData.LoadedRetryAttempts += 1;
    // The count is already raised, so the first failure passes 1. The retry calls
    // LoadNetworkOpenAd directly because LoadOpenAd would turn it away in this status.
    const double delay = LoadRetry::Schedule(this, setting.LoadFailedRetryAttempts, openAdData.LoadedRetryAttempts, false,
                                             [this] { LoadNetworkOpenAd(); });
    platform::Debug::LogError("Open Ad Loaded " + placement + " Failed. Retry after" + MaxAdEvents::OneDecimal(delay) +
                              "Second");
}

void AbstractOpenAd::OnAdOpened() { Raise(Callbacks::OnOpenAdDisplayedEvent, openAdData.AdData); }

void AbstractOpenAd::OnAdClicked() { Raise(Callbacks::OnOpenAdClickedEvent, openAdData.AdData); }

void AbstractOpenAd::OnAdPaid() { Raise(Callbacks::OnOpenAdPaidEvent, openAdData.AdData); }

void AbstractOpenAd::OnAdOpenedFail() {
    Raise(Callbacks::OnOpenAdFailedToDisplayEvent, openAdData.AdData);
    // The queue lives inside the record, so it must run before the record is replaced, or waiting
    // callers would go unanswered. The fresh record is NotLoaded, which lets the reload through.
    RunClosedCallbacks();
    openAdData = OpenAdData{};
    if (Setting().ReloadAfterShow) LoadOpenAd(openAdData.AdData.PlacementID);
}

void AbstractOpenAd::OnAdClosed() {
    // Set on a close but not on a display failure. With a minimum gap of 60, an ad closed at 100
    // holds back resumes before 160.
    _lastClosedAt = openAdCountTime;
    Raise(Callbacks::OnOpenAdClosedEvent, openAdData.AdData);
    RunClosedCallbacks();
    openAdData = OpenAdData{};
    if (Setting().ReloadAfterShow) LoadOpenAd(openAdData.AdData.PlacementID);
}

} // namespace VarkoGames::VarkoAdsManager::API
