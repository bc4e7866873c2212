#include "VarkoGames/VarkoAdsManager/MaxInterstitial.h"

#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"

#include "platform/core/ComponentRegistry.h"

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(MaxInterstitial);

using platform::sdk::MediationAdFormat;
using platform::sdk::MediationEventKind;

void MaxInterstitial::LoadNetworkInterstitial() {
    AbstractInterstitial::LoadNetworkInterstitial();
    if (!isInitialized) {
        isInitialized = true;
        MaxAdEvents::Attach(MediationAdFormat::Interstitial, this, &MaxInterstitial::HandleEvent);
    }
    platform::sdk::Sdk::GetMediation()->LoadAd(MediationAdFormat::Interstitial, interstitialAdData.AdData.AdID);
}

void MaxInterstitial::ShowNetworkInterstitial() {
    AbstractInterstitial::ShowNetworkInterstitial();
    platform::sdk::Sdk::GetMediation()->ShowAd(MediationAdFormat::Interstitial, interstitialAdData.AdData.AdID);
}

bool MaxInterstitial::IsInterstitialFromNetworkReady() {
    const AdData& ad = interstitialAdData.AdData;
    return platform::sdk::Sdk::GetMediation()->IsAdReady(MediationAdFormat::Interstitial, ad.AdID) &&
           AdData::Clock::now() < ad.ExpiredTime;
}

void MaxInterstitial::HandleEvent(const platform::sdk::MediationEvent& e) {
    AdData& ad = interstitialAdData.AdData;
    switch (e.Kind) {
    case MediationEventKind::Loaded:
        MaxAdEvents::RecordLoaded(ad, e.Info);
        OnAdLoadedSuccessed();
        break;
    case MediationEventKind::LoadFailed:
        MaxAdEvents::RecordError(ad, e.Error);
        OnAdLoadedFail();
        break;
    case MediationEventKind::Displayed:
        // The requester goes on as soon as the ad is on screen, before the listeners hear of it;
        // the game stays paused under the ad (the next level waits unseen) until it closes.
        AnswerRequester();
        OnAdOpenedSuccessed();
        break;
    case MediationEventKind::DisplayFailed:
        MaxAdEvents::RecordError(ad, e.Error);
        OnAdOpenedFail();
        break;
    case MediationEventKind::Clicked: OnAdClicked(); break;
    case MediationEventKind::Hidden: OnAdClosed(); break;
    case MediationEventKind::RevenuePaid:
        MaxAdEvents::RecordPaid(ad, e.Info, false);
        OnAdPaid();
        break;
    default: break;
    }
}

} // namespace VarkoGames::VarkoAdsManager::API
