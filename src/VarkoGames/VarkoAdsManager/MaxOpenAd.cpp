/*
 * Runs the load, show and event cycle of one app-open record on the mediation SDK. Requests go out
 * by the record's ad unit after the base class step, and results come back through HandleEvent,
 * which copies the event's data into the record first and then calls the base class hook.
 */
#include "VarkoGames/VarkoAdsManager/MaxOpenAd.h"

#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(MaxOpenAd);

using platform::sdk::MediationAdFormat;
using platform::sdk::MediationEventKind;

void MaxOpenAd::LoadNetworkOpenAd() {
    AbstractOpenAd::LoadNetworkOpenAd();
    // The handler must be in place before LoadAd and attached only once, since each attachment
    // would handle every app-open event again.
    if (!isInitialized) {
        isInitialized = true;
        MaxAdEvents::Attach(MediationAdFormat::AppOpen, this, &MaxOpenAd::HandleEvent);
    }
    platform::sdk::Sdk::GetMediation()->LoadAd(MediationAdFormat::AppOpen, openAdData.AdData.AdID);
}

void MaxOpenAd::ShowNetworkOpenAd() {
    AbstractOpenAd::ShowNetworkOpenAd();
    platform::sdk::Sdk::GetMediation()->ShowAd(MediationAdFormat::AppOpen, openAdData.AdData.AdID);
}

bool MaxOpenAd::IsOpenAdFromNetworkReady() {
    const AdData& ad = openAdData.AdData;
    // The SDK's answer alone is not enough: a loaded ad whose ExpiredTime has come counts as not
    // ready.
    return platform::sdk::Sdk::GetMediation()->IsAdReady(MediationAdFormat::AppOpen, ad.AdID) &&
           AdData::Clock::now() < ad.ExpiredTime;
}

void MaxOpenAd::HandleEvent(const platform::sdk::MediationEvent& e) {
    AdData& ad = openAdData.AdData;
    switch (e.Kind) {
    case MediationEventKind::Loaded:
        // Copied before the hook, so the hook sees the revenue and network of this load, not of
        // the one before.
        MaxAdEvents::RecordLoaded(ad, e.Info);
        OnOpenAdLoaded();
        break;
    case MediationEventKind::LoadFailed:
        MaxAdEvents::RecordError(ad, e.Error);
        platform::Debug::Log("OPEN LOAD FAIL");
        OnOpenAdLoadedFailed();
        break;
    case MediationEventKind::Displayed: OnAdOpened(); break;
    case MediationEventKind::DisplayFailed:
        MaxAdEvents::RecordError(ad, e.Error);
        OnAdOpenedFail();
        break;
    case MediationEventKind::Clicked: OnAdClicked(); break;
    case MediationEventKind::Hidden: OnAdClosed(); break;
    case MediationEventKind::RevenuePaid:
        // Only the current revenue changes; the amount from the load stays in RevenueInitMicros.
        MaxAdEvents::RecordPaid(ad, e.Info, false);
        OnAdPaid();
        break;
    default: break;
    }
}

} // namespace VarkoGames::VarkoAdsManager::API
