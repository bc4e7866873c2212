/*
 * Keeps a pool of rewarded ads loaded and shows one on request, answering the requester with
 * whether the reward was earned. The flat list and the per-unit map share the same records; load
 * routines start requests and then poll each record's status, which the network result handlers
 * change. A show takes a ready record, or starts a load and waits a limited time for one, then
 * stores the callback in that record. The close or display-failure handler answers from there,
 * resets the record and asks for another load. Two flags turn away a load or a show requested
 * while one is in progress.
 */
#include "VarkoGames/VarkoAdsManager/AbstractRewarded.h"

#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"
#include "VarkoGames/VarkoAdsManager/LoadRetry.h"
#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"
#include "VarkoGames/VarkoAdsManager/NetworkFactory.h"
#include "VarkoGames/VarkoAdsManager/RealDeadline.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"

#include "platform/core/Debug.h"

#include <chrono>
#include <cstdio>

namespace VarkoGames::VarkoAdsManager::API {

namespace {

using Callbacks = VarkoAdsManagerCallbacks::Rewarded;
constexpr auto STALE_AFTER = std::chrono::hours(1);

VarkoAdsManager::RewardedSettingData& Setting() { return VarkoAdsManager::Instance()->RewardedSetting(); }

void Raise(platform::Event<const AdData&>& event, const AdData& adData) {
    if (event.Count()) event.Invoke(adData);
}

} // namespace

// ---- records and loading -----------------------------------------------------------------------

void AbstractRewarded::SetUpRewardedCaches() {
    isSetuped = true;
    const std::vector<std::string> units = NetworkFactory::GetRewardedAdIDs();
    if (units.empty()) return;
    const std::int32_t perUnit = Setting().RewardedCacheAds();
    for (const std::string& unit : units) {
        // A unit listed twice gets one set of records. With 2 distinct units and a cache size of
        // 3, the loop makes 6 records, named "0" to "2" within each unit until a show gives them a
        // real placement.
        if (rewardedAdsDictionary.count(unit)) continue;
        std::vector<std::shared_ptr<RewardedAdData>> list;
        for (std::int32_t i = 0; i < perUnit; ++i) {
            auto record = std::make_shared<RewardedAdData>();
            record->AdData.PlacementID = std::to_string(i);
            record->AdData.AdID = unit;
            list.push_back(record);
            rewardedAds.push_back(record);
        }
        rewardedAdsDictionary[unit] = std::move(list);
    }
}

void AbstractRewarded::PreloadRewardedAds() {
    if (isLoadingAds) return;
    if (!isSetuped) SetUpRewardedCaches();
    SetUpNetworkRewardAds();
    StartRoutine(Co_LoadRewardedAds());
}

void AbstractRewarded::LoadReward(const std::string& placementID) {
    platform::Debug::Log("Is Currenty Loading Reward ad_" + placementID + ":" + (isLoadingAds ? "True" : "False"));
    // A load covers all units whatever the placement, so a call during a running pass has nothing
    // to add and returns.
    if (isLoadingAds) return;
    if (isSetuped)
        StartRoutine(Co_LoadRewardedAds());
    else
        PreloadRewardedAds();
}

platform::Routine AbstractRewarded::Co_LoadRewardedAds() {
    isLoadingAds = true;
    // Units load side by side, one routine each. The polling below then lowers the flag once no
    // record is in IsLoading; a record waiting for its retry does not hold the flag up.
    for (auto& [unit, list] : rewardedAdsDictionary) StartRoutine(Co_LoadRewardedAdsOnId(list));
    for (;;) {
        co_await platform::WaitForSeconds(0.1);
        bool loading = false;
        for (const auto& record : rewardedAds) loading = loading || record->Status == AdStatus::IsLoading;
        if (!loading) break;
    }
    isLoadingAds = false;
}

// The list is taken by value so the routine owns its own references to the records across each
// suspension.
platform::Routine AbstractRewarded::Co_LoadRewardedAdsOnId(std::vector<std::shared_ptr<RewardedAdData>> adDatas) {
    // One record of a unit at a time.
    for (const auto& record : adDatas) {
        // An ad loaded at 10:00 is left alone until 11:00 and then requested again. NotLoaded
        // records are requested whatever their expiry says.
        if (record->Status != AdStatus::NotLoaded && AdData::Clock::now() < record->AdData.ExpiredTime) continue;
        LoadNetworkAd(*record);
        while (record->Status == AdStatus::IsLoading) co_await platform::WaitForSecondsRealtime(0.1);
    }
}

void AbstractRewarded::LoadNetworkAd(RewardedAdData& adData) {
    platform::Debug::Log("Request_Load_RewardedAd_" + adData.AdData.PlacementID);
    // Must be set before the request is waited on: the load routine loops only while it sees
    // IsLoading, and a result handler ends that wait by changing the status.
    adData.Status = AdStatus::IsLoading;
    adData.AdData.RequestTime = AdData::Clock::now();
    adData.RequestedAt = MaxAdEvents::Now();
}

double AbstractRewarded::GetReloadTimeInterval(std::int32_t retryAttempt) const {
    return LoadRetry::DelaySeconds(Setting().LoadFailedRetryAttempts, retryAttempt);
}

// Leaves AdData alone, so the unit id and the last placement survive for the next load. Callbacks
// are dropped unanswered, so callers must move them out first.
void AbstractRewarded::ResetRewadedData(RewardedAdData& rewardedAdData) {
    rewardedAdData.OnRewardedAdFinishedCallback.clear();
    rewardedAdData.Status = AdStatus::NotLoaded;
    rewardedAdData.LoadRetryAttempts = 0;
    rewardedAdData.CanClaimReward = false;
}

// An empty placement means the first configured unit. The result is null for an unknown unit or
// when no record is both Loaded and confirmed by the network hook. The pointer is borrowed; the
// record lists own it.
AbstractRewarded::RewardedAdData* AbstractRewarded::GetReadyRewardedAdData(const std::string& placementID) {
    std::string unit;
    if (!placementID.empty()) {
        unit = NetworkFactory::GetNetWorkAdID(placementID);
    } else {
        const std::vector<std::string> units = NetworkFactory::GetRewardedAdIDs();
        if (!units.empty()) unit = units.front();
    }
    auto it = unit.empty() ? rewardedAdsDictionary.end() : rewardedAdsDictionary.find(unit);
    if (it == rewardedAdsDictionary.end()) return nullptr;
    for (const auto& record : it->second)
        if (record->Status == AdStatus::Loaded && IsRewardedReadyToShow(*record)) return record.get();
    return nullptr;
}

bool AbstractRewarded::IsRewardedReadyToShow(const std::string& placementID) {
    return GetReadyRewardedAdData(placementID) != nullptr;
}

// ---- showing -----------------------------------------------------------------------------------

void AbstractRewarded::ShowRewarded(const std::string& placementID, std::function<void(bool)> rewardCallback) {
    platform::Debug::Log("Request_Show_Reward_" + placementID);
    // The ad on screen answers its own requester; this one is not answered at all.
    if (isShowingRewarded) return;
    // Raised before the routine starts, so a second request is also dropped during the wait for a
    // load, not just while an ad is on screen.
    isShowingRewarded = true;
    StartRoutine(Co_ShowRewardedAdWithTimeout(placementID, std::move(rewardCallback)));
}

platform::Routine AbstractRewarded::Co_ShowRewardedAdWithTimeout(std::string placementID,
                                                                 std::function<void(bool)> rewardCallback) {
    VarkoAdsManager* ads = VarkoAdsManager::Instance();
    bool overlay = false;
    // The loading state stays up while the ad is on screen and closes with the answer.
    auto openLoading = [&] {
        ads->ToggleLoading(true);
        // Wrapping the callback ties closing the loading state to the answer, whichever path gives
        // it. The original may be null, but the wrapper never is.
        rewardCallback = [inner = std::move(rewardCallback)](bool ok) {
            if (inner) inner(ok);
            VarkoAdsManager::Instance()->ToggleLoading(false);
        };
        overlay = true;
    };
    RewardedAdData* ready = GetReadyRewardedAdData(placementID);
    if (!ready) {
        platform::Debug::LogWarning("No Reward Ad Fround, Try Load new reward ad");
        if (ads->CanConnectToInternet()) {
            openLoading();
            // If a pass is already running this call does nothing, and the loop below simply picks
            // up that pass's result.
            LoadReward(placementID);
            // Real seconds, not polls: a poll lasts a frame at least.
            const RealDeadline deadline(AdsRemoteConfigManager::AD_LOAD_TIME_OUT);
            // Readiness is checked after each pause, so an ad that arrives during the last one is
            // still used.
            while (!deadline.Passed() && !ready) {
                co_await platform::WaitForSecondsRealtime(deadline.Step(0.1));
                ready = GetReadyRewardedAdData(placementID);
            }
        }
    }
    if (!ready) {
        // Offline, this is reached without any wait and with the caller's own callback, which may
        // be null.
        if (rewardCallback) rewardCallback(false);
        isShowingRewarded = false;
        VarkoAdsManager::Instance()->ToggleLoading(false);
        platform::Debug::LogWarning("Show rewarded ad " + placementID + " fails. No ad loaded yet.");
        co_return;
    }
    platform::Debug::LogWarning("Loaded Reward Ad Fround, Show Reward Ad");
    // Skipped when the wait already opened the loading state, since a second call would wrap the
    // callback twice.
    if (!overlay) openLoading();
    // Finds the shared owner of the raw pointer, so _showing keeps the record alive during the
    // show.
    for (const auto& record : rewardedAds)
        if (record.get() == ready) _showing = record;
    ready->OnRewardedAdFinishedCallback.push_back(std::move(rewardCallback));
    // Replaces the cache index, so later events and logs for this record carry the requester's
    // placement.
    ready->AdData.PlacementID = placementID;
    ShowNetworkAd(*ready);
}

void AbstractRewarded::ShowNetworkAd(RewardedAdData& adData) {
    platform::Debug::Log("Show_RewardedAd_" + adData.AdData.PlacementID);
}

// ---- network results ---------------------------------------------------------------------------

void AbstractRewarded::OnAdLoadedSuccessed(RewardedAdData& adData) {
    Raise(Callbacks::OnRewardedLoadedEvent, adData.AdData);
    AdData& ad = adData.AdData;
    adData.Status = AdStatus::Loaded;
    adData.LoadRetryAttempts = 0;
    ad.LoadTime = MaxAdEvents::MillisecondsSince(adData.RequestedAt);
    ad.ExpiredTime = AdData::Clock::now() + STALE_AFTER;
    char text[32];
    std::snprintf(text, sizeof text, "%g", ad.LoadTime);
    platform::Debug::Log("Rewarded_Ad_Loaded_" + ad.PlacementID + "_Successed_In: " + text);
}

void AbstractRewarded::OnAdLoadedFail(RewardedAdData& adData) {
    Raise(Callbacks::OnRewardedLoadedFailedEvent, adData.AdData);
    if (!Setting().ReloadIfLoadedFail) {
        adData.Status = AdStatus::NotLoaded;
        adData.LoadRetryAttempts = 0;
        platform::Debug::LogError("RewardAd" + adData.AdData.PlacementID + "_Loaded_ Failed. Stop retrying.");
        return;
    }
    adData.Status = AdStatus::WaitedToBeloaded;
    adData.LoadRetryAttempts += 1;
    std::shared_ptr<RewardedAdData> record;
    // The delayed retry needs shared ownership, which a plain reference cannot give. A record that
    // is not in the list gets no retry.
    for (const auto& r : rewardedAds)
        if (r.get() == &adData) record = r;
    const double delay = GetReloadTimeInterval(adData.LoadRetryAttempts);
    if (record) Invoke([this, record] { LoadNetworkAd(*record); }, static_cast<float>(delay), true);
    platform::Debug::LogError("RewardAd" + adData.AdData.PlacementID + "_Loaded_ Failed. Retry_after_" +
                              MaxAdEvents::OneDecimal(delay) + "_Second");
}

void AbstractRewarded::OnAdOpenedSuccessed(RewardedAdData& adData) { Raise(Callbacks::OnRewardedDisplayedEvent, adData.AdData); }

void AbstractRewarded::OnAdClicked(RewardedAdData& adData) { Raise(Callbacks::OnRewardedClickedEvent, adData.AdData); }

void AbstractRewarded::OnAdPaid(RewardedAdData& adData) { Raise(Callbacks::OnRewardedPaidEvent, adData.AdData); }

void AbstractRewarded::OnAdOpenedFail(RewardedAdData& adData) {
    Raise(Callbacks::OnRewardedFailedToDisplayEvent, adData.AdData);
    // The flag drops and the record is reset before the callbacks run, so a callback may request
    // another show and cannot be handed this failed record. The callbacks, reward and placement
    // are copied out first because the reset clears the first two.
    isShowingRewarded = false;
    auto callbacks = std::move(adData.OnRewardedAdFinishedCallback);
    adData.OnRewardedAdFinishedCallback.clear();
    const bool reward = adData.CanClaimReward;
    const std::string placement = adData.AdData.PlacementID;
    ResetRewadedData(adData);
    if (_showing.get() == &adData) _showing.reset();
    for (auto& cb : callbacks)
        if (cb) cb(reward);
    LoadReward(placement);
}

void AbstractRewarded::OnAdClosed(RewardedAdData& adData) {
    Raise(Callbacks::OnRewardedClosedEvent, adData.AdData);
    for (const auto& r : rewardedAds)
        if (r.get() == &adData) StartRoutine(Co_WaitToFireRewardCallback(r));
}

platform::Routine AbstractRewarded::Co_WaitToFireRewardCallback(std::shared_ptr<RewardedAdData> adData) {
    // The reward report may come a little after the dismissal.
    const RealDeadline deadline(0.5);
    // A reward reported 0.2 seconds after the dismissal still answers true; with none by half a
    // second the answer is false. If the reward is already in, there is no pause.
    while (!adData->CanClaimReward && !deadline.Passed())
        co_await platform::WaitForSecondsRealtime(deadline.Step(0.05));
    isShowingRewarded = false;
    const bool reward = adData->CanClaimReward;
    auto callbacks = std::move(adData->OnRewardedAdFinishedCallback);
    adData->OnRewardedAdFinishedCallback.clear();
    for (auto& cb : callbacks)
        if (cb) cb(reward);
    // The requester is answered before this event goes out. The reset comes afterwards and makes
    // the record NotLoaded, so the load requested last can fill it again.
    if (reward) Raise(Callbacks::OnRewardedCompleteEvent, adData->AdData);
    ResetRewadedData(*adData);
    if (_showing == adData) _showing.reset();
    LoadReward(adData->AdData.PlacementID);
}

} // namespace VarkoGames::VarkoAdsManager::API
