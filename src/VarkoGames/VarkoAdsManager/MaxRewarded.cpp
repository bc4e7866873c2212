/*
 * Runs several rewarded ad records over one SDK event handler. Load and show run the base step and
 * then call the SDK by unit id; each event is matched back to a record, which is updated before
 * the base controller reacts. Matching depends on the record's state, since records may share a
 * unit id.
 */
#include "VarkoGames/VarkoAdsManager/MaxRewarded.h"

#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"

#include "platform/core/ComponentRegistry.h"

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(MaxRewarded);

using platform::sdk::MediationAdFormat;
using platform::sdk::MediationEventKind;

AbstractRewarded::RewardedAdData* MaxRewarded::GetRewardedAdDataBasedOnID(const std::string& adID) {
    // Gives the first record with this id, or null when none has it.
    for (const auto& record : rewardedAds)
        if (record->AdData.AdID == adID) return record.get();
    return nullptr;
}

void MaxRewarded::LoadNetworkAd(RewardedAdData& adData) {
    AbstractRewarded::LoadNetworkAd(adData);
    // One handler serves all records, so it is attached once, before the first load is requested.
    if (!isInitialized) {
        isInitialized = true;
        MaxAdEvents::Attach(MediationAdFormat::Rewarded, this, &MaxRewarded::HandleEvent);
    }
    platform::sdk::Sdk::GetMediation()->LoadAd(MediationAdFormat::Rewarded, adData.AdData.AdID);
}

void MaxRewarded::ShowNetworkAd(RewardedAdData& adData) {
    AbstractRewarded::ShowNetworkAd(adData);
    platform::sdk::Sdk::GetMediation()->ShowAd(MediationAdFormat::Rewarded, adData.AdData.AdID);
}

bool MaxRewarded::IsRewardedReadyToShow(RewardedAdData& adData) {
    // The SDK's answer is not enough: an ad that has reached its expiry time is not offered.
    return platform::sdk::Sdk::GetMediation()->IsAdReady(MediationAdFormat::Rewarded, adData.AdData.AdID) &&
           AdData::Clock::now() < adData.AdData.ExpiredTime;
}

// If two records share a unit and only the second is loading, a load result goes to the second.
// Other events prefer the record being shown. With no such match, the first record with the id is
// taken.
MaxRewarded::RewardedAdData* MaxRewarded::RecordForEvent(const platform::sdk::MediationEvent& e) {
    if (e.Kind == MediationEventKind::Loaded || e.Kind == MediationEventKind::LoadFailed) {
        for (const auto& record : rewardedAds)
            if (record->AdData.AdID == e.AdUnitId && record->Status == AdStatus::IsLoading) return record.get();
    } else if (_showing && _showing->AdData.AdID == e.AdUnitId) {
        return _showing.get();
    }
    return GetRewardedAdDataBasedOnID(e.AdUnitId);
}

void MaxRewarded::HandleEvent(const platform::sdk::MediationEvent& e) {
    RewardedAdData* record = RecordForEvent(e);
    // An event for a unit that no record holds is dropped.
    if (!record) return;
    AdData& ad = record->AdData;
    switch (e.Kind) {
    case MediationEventKind::Loaded:
        MaxAdEvents::RecordLoaded(ad, e.Info);
        OnAdLoadedSuccessed(*record);
        break;
    case MediationEventKind::LoadFailed:
        MaxAdEvents::RecordError(ad, e.Error);
        OnAdLoadedFail(*record);
        break;
    case MediationEventKind::Displayed: OnAdOpenedSuccessed(*record); break;
    case MediationEventKind::DisplayFailed:
        MaxAdEvents::RecordError(ad, e.Error);
        OnAdOpenedFail(*record);
        break;
    case MediationEventKind::Clicked: OnAdClicked(*record); break;
    case MediationEventKind::Hidden: OnAdClosed(*record); break;
    // The fallback by unit id can still find a record for a late reward, hence the comparison with
    // the current show.
    case MediationEventKind::ReceivedReward:
        // A reward reported after its show was answered is lost: it must not pay for the next show.
        if (record == _showing.get()) record->CanClaimReward = true;
        break;
    case MediationEventKind::RevenuePaid:
        MaxAdEvents::RecordPaid(ad, e.Info, false);
        OnAdPaid(*record);
        break;
    default: break;
    }
}

} // namespace VarkoGames::VarkoAdsManager::API
