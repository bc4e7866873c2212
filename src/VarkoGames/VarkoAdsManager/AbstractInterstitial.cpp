/*
 * Takes interstitial requests through load, wait, show and close, using a single record for the
 * whole game. ShowInterstitial shows a ready ad, or starts a load and lets a coroutine poll for it
 * until a deadline; either way the caller's callback sits in the record until AnswerRequester
 * takes it out. isShowingInter guards that record from the accepted request until the ad closes or
 * the attempt ends. Network results come in through the On... methods, which update the status,
 * tell the listeners and start the next load.
 */
#include "VarkoGames/VarkoAdsManager/AbstractInterstitial.h"

#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"
#include "VarkoGames/VarkoAdsManager/LoadRetry.h"
#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"
#include "VarkoGames/VarkoAdsManager/NetworkFactory.h"
#include "VarkoGames/VarkoAdsManager/RealDeadline.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

#include <chrono>
#include <cstdio>

namespace VarkoGames::VarkoAdsManager::API {

namespace {

using Callbacks = VarkoAdsManagerCallbacks::Interstitial;
constexpr auto STALE_AFTER = std::chrono::hours(1);

VarkoAdsManager::InterstitialSettingData& Setting() { return VarkoAdsManager::Instance()->InterstitialSetting(); }

std::string RemainingText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

// The limit itself passes: with a gap of 30 seconds, 29.9 is refused and 30 is accepted. The
// counter starts at 999, so the first request passes for any gap up to that.
bool AbstractInterstitial::HasEnoughTimePassedSinceLastInter() const {
    return interShownTimeCD >= static_cast<float>(AdsRemoteConfigManager::TIME_BETWEEN_INTER_SEC);
}

void AbstractInterstitial::Update() { interShownTimeCD += platform::Time::DeltaTime(); }

void AbstractInterstitial::PreloadInterstitial() {
    // A request still waiting for its ad keeps its answer: the start-up preload may come after
    // the first request of the run.
    std::function<void()> pending = std::move(interstitialAdData.OnAdClosedCallBack);
    // The new record is NotLoaded, which lets the load below pass the check in LoadInterstitial.
    interstitialAdData = InterstitialAdData{};
    interstitialAdData.OnAdClosedCallBack = std::move(pending);
    LoadInterstitial({});
}

void AbstractInterstitial::LoadInterstitial(const std::string& placementID) {
    const std::string placement = placementID.empty() ? DEFAULT_PLACEMENT : placementID;
    platform::Debug::Log("Request_Load_Interstitial_" + placement);
    AdData& ad = interstitialAdData.AdData;
    ad.PlacementID = placement;
    std::string unit = NetworkFactory::GetNetWorkAdID(placement);
    // A placement without its own unit falls back to the general interstitial unit. If that is
    // empty too, the unit already in the record stays.
    if (unit.empty()) unit = NetworkFactory::GetInterstitialID();
    if (!unit.empty() && unit != ad.AdID) {
        // An ad loaded for another unit is of no use here, so the status goes back to NotLoaded
        // and the check below cannot refuse the new load.
        ad.AdID = unit;
        interstitialAdData.Status = AdStatus::NotLoaded;
    }
    // Also keeps a loaded ad that is still fresh.
    if (interstitialAdData.Status != AdStatus::NotLoaded && AdData::Clock::now() < ad.ExpiredTime) {
        platform::Debug::LogError("InterstitialAd_" + placement + "_Is_Already_In_Load_Process");
        return;
    }
    LoadNetworkInterstitial();
}

// Retries enter here directly, so each one restarts the request time and the expiry. The unit is
// filled in last if still empty, since an override loads whatever AdID holds.
void AbstractInterstitial::LoadNetworkInterstitial() {
    AdData& ad = interstitialAdData.AdData;
    ad.RequestTime = AdData::Clock::now();
    _requestedAt = MaxAdEvents::Now();
    ad.ExpiredTime = ad.RequestTime + STALE_AFTER;
    interstitialAdData.Status = AdStatus::IsLoading;
    if (ad.AdID.empty()) ad.AdID = NetworkFactory::GetInterstitialID();
}

bool AbstractInterstitial::IsInterstitialReadyToShow(const std::string& placementID) {
    const std::string unit =
        placementID.empty() ? NetworkFactory::GetInterstitialID() : NetworkFactory::GetNetWorkAdID(placementID);
    // A placement never moves a record that already has a unit.
    if (interstitialAdData.AdData.AdID.empty()) interstitialAdData.AdData.AdID = unit;
    // The placement has no say in the answer: the network hook alone decides, for the unit in the
    // record.
    return IsInterstitialFromNetworkReady();
}

void AbstractInterstitial::ShowInterstitial(const std::string& placementID, std::function<void()> onAdClosed) {
    platform::Debug::Log("Request_Show_Interstitial_" + placementID);
    // A refused request is answered at once and never touches the record, so the callback of a
    // request in progress is not overwritten.
    if (isShowingInter || !HasEnoughTimePassedSinceLastInter()) {
        if (onAdClosed) onAdClosed();
        return;
    }
    isShowingInter = true;
    VarkoAdsManager* ads = VarkoAdsManager::Instance();
    // Offline there is no loading state and no wait. A ready ad is still shown; otherwise a load
    // is started for later and the caller is answered straight away.
    const bool online = ads->CanConnectToInternet();
    if (online) ads->ToggleLoading(true);
    interstitialAdData.AdData.PlacementID = placementID;
    interstitialAdData.OnAdClosedCallBack = std::move(onAdClosed);
    if (interstitialAdData.Status == AdStatus::Showed) {
        isShowingInter = false;
        TriggerOnAdClosedEvent();
        return;
    }
    if (IsInterstitialReadyToShow({})) {
        ShowNetworkInterstitial();
        return;
    }
    // If a load is already under way this call is refused, and the wait below simply picks up the
    // result of that earlier load.
    LoadInterstitial(placementID);
    if (online) {
        StartRoutine(Co_WaitToShowInterstitial());
        return;
    }
    isShowingInter = false;
    TriggerOnAdClosedEvent();
}

platform::Routine AbstractInterstitial::Co_WaitToShowInterstitial() {
    const double timeout =
        Setting().WaitForLoadingAdIfNotReady ? AdsRemoteConfigManager::AD_LOAD_TIME_OUT : 0.5;
    platform::Debug::Log("Interstitial_is_not_Ready, Wait Loading For " + RemainingText(timeout) + "Seconds");
    // Real seconds: the loading state has paused the game, and a poll lasts a frame at least.
    const RealDeadline deadline(timeout);
    // With the short limit of 0.5 seconds and steps of 0.05, that is about ten polls before giving
    // up.
    while (!deadline.Passed() && !IsInterstitialReadyToShow({}))
        co_await platform::WaitForSecondsRealtime(deadline.Step(0.05));
    // Asked again because the loop also ends on the deadline, and the ad may have arrived during
    // the last step.
    if (IsInterstitialReadyToShow({})) {
        ShowNetworkInterstitial();
        co_return;
    }
    // Cleared before the callback runs, so that a new request made from it is not refused as
    // already showing.
    isShowingInter = false;
    TriggerOnAdClosedEvent();
}

void AbstractInterstitial::ShowNetworkInterstitial() {
    // The gap is counted from the moment of showing, not from the closing of the ad.
    interShownTimeCD = 0;
    interstitialAdData.Status = AdStatus::Showed;
    // The gap between two interstitials can be read back from a run.
    char text[96];
    std::snprintf(text, sizeof text, "Interstitial shown at game time %.2f s", platform::Time::TimeAsDouble());
    platform::Debug::Log(text);
}

// Safe to reach after the request was already answered: AnswerRequester then finds no callback and
// only the loading state is closed.
void AbstractInterstitial::TriggerOnAdClosedEvent() {
    AnswerRequester();
    VarkoAdsManager::Instance()->ToggleLoading(false);
}

void AbstractInterstitial::AnswerRequester() {
    // Taken out first: the callback may start the next request.
    std::function<void()> callback = std::move(interstitialAdData.OnAdClosedCallBack);
    // A moved-from std::function has no guaranteed state, so it is emptied by hand; this is what
    // keeps a second call from answering twice.
    interstitialAdData.OnAdClosedCallBack = nullptr;
    if (callback) callback();
}

void AbstractInterstitial::OnAdLoadedSuccessed() {
    if (Callbacks::OnInterstitialLoadedEvent.Count()) Callbacks::OnInterstitialLoadedEvent.Invoke(interstitialAdData.AdData);
    AdData& ad = interstitialAdData.AdData;
    interstitialAdData.Status = AdStatus::Loaded;
    interstitialAdData.LoadRetryAttempts = 0;
    // The hour starts again on arrival: an ad requested at 12:00 and loaded at 12:05 stays fresh
    // until 13:05.
    ad.ExpiredTime = AdData::Clock::now() + STALE_AFTER;
    ad.LoadTime = MaxAdEvents::MillisecondsSince(_requestedAt);
    char text[32];
    std::snprintf(text, sizeof text, "%g", ad.LoadTime);
    platform::Debug::Log("Interstitial_Ad_Loaded_" + ad.PlacementID + "_Successed_Load_Time_" + text);
}

// With retries off the record returns to NotLoaded, so the next LoadInterstitial may try again.
// With retries on, the attempt count grows by one per failure and is passed to LoadRetry; a
// successful load sets it back to 0.
void AbstractInterstitial::OnAdLoadedFail() {
    if (Callbacks::OnInterstitialLoadedFailedEvent.Count())
        Callbacks::OnInterstitialLoadedFailedEvent.Invoke(interstitialAdData.AdData);
    const auto& setting = Setting();
    if (!setting.ReloadIfLoadedFail) {
        interstitialAdData.Status = AdStatus::NotLoaded;
        interstitialAdData.LoadRetryAttempts = 0;
        return;
    }
    interstitialAdData.Status = AdStatus::WaitedToBeloaded;
    interstitialAdData.LoadRetryAttempts += 1;
    // Straight to the network: the checks of LoadInterstitial would refuse a record in wait.
    const double delay = LoadRetry::Schedule(this, setting.LoadFailedRetryAttempts, interstitialAdData.LoadRetryAttempts,
                                             false, [this] { LoadNetworkInterstitial(); });
    platform::Debug::LogError("InterstitialAD_" + interstitialAdData.AdData.PlacementID + "_Loaded_ Failed. Retry_after_" +
                              MaxAdEvents::OneDecimal(delay) + "_Second");
}

void AbstractInterstitial::OnAdOpenedSuccessed() {
    if (Callbacks::OnInterstitialDisplayedEvent.Count()) Callbacks::OnInterstitialDisplayedEvent.Invoke(interstitialAdData.AdData);
}

void AbstractInterstitial::OnAdOpenedFail() {
    if (Callbacks::OnInterstitialFailedToDisplayEvent.Count())
        Callbacks::OnInterstitialFailedToDisplayEvent.Invoke(interstitialAdData.AdData);
    // The requester is answered before the record is replaced, since the new record has no
    // callback and the stored one would be lost.
    TriggerOnAdClosedEvent();
    interstitialAdData = InterstitialAdData{};
    LoadInterstitial(interstitialAdData.AdData.PlacementID);
    isShowingInter = false;
}

void AbstractInterstitial::OnAdClicked() {
    platform::Debug::LogError("On_Interstitial_Ad_Clicked" + interstitialAdData.AdData.PlacementID);
    if (Callbacks::OnInterstitialClickedEvent.Count()) Callbacks::OnInterstitialClickedEvent.Invoke(interstitialAdData.AdData);
}

void AbstractInterstitial::OnAdPaid() {
    if (Callbacks::OnInterstitialPaidEvent.Count()) Callbacks::OnInterstitialPaidEvent.Invoke(interstitialAdData.AdData);
}

void AbstractInterstitial::OnAdClosed() {
    if (Callbacks::OnInterstitialClosedEvent.Count()) Callbacks::OnInterstitialClosedEvent.Invoke(interstitialAdData.AdData);
    TriggerOnAdClosedEvent();
    interstitialAdData = InterstitialAdData{};
    // Without the reload the record stays NotLoaded, and the next accepted show request has to
    // load an ad and wait for it.
    if (Setting().ReloadAfterShow) LoadInterstitial({});
    // The flag falls last, so a show requested from inside the closed callback is answered at once
    // without an ad and cannot disturb the record being replaced.
    isShowingInter = false;
}

} // namespace VarkoGames::VarkoAdsManager::API
