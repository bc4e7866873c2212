#include "VarkoGames/VarkoAdsManager/MaxInterstitial.h"

#include "platform/core/ComponentRegistry.h"

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(MaxInterstitial);

void MaxInterstitial::LoadNetworkInterstitial() {
    AbstractInterstitial::LoadNetworkInterstitial();
    binding.Load(this, &MaxInterstitial::HandleEvent, interstitialAdData.AdData);
}

void MaxInterstitial::ShowNetworkInterstitial() {
    AbstractInterstitial::ShowNetworkInterstitial();
    Binding::Show(interstitialAdData.AdData);
}

bool MaxInterstitial::IsInterstitialFromNetworkReady() {
    return Binding::IsReady(interstitialAdData.AdData);
}

void MaxInterstitial::HandleEvent(const platform::sdk::MediationEvent& e) {
    static const Binding::Hooks hooks{
        &MaxInterstitial::OnAdLoadedSuccessed,
        &MaxInterstitial::OnAdLoadedFail,
        &MaxInterstitial::OnDisplayed,
        &MaxInterstitial::OnAdOpenedFail,
        &MaxInterstitial::OnAdClicked,
        &MaxInterstitial::OnAdClosed,
        &MaxInterstitial::OnAdPaid,
    };
    Binding::Apply(*this, interstitialAdData.AdData, e, hooks);
}

void MaxInterstitial::OnDisplayed() {
    // The requester goes on as soon as the ad is on screen, before the listeners hear of it;
    // the game stays paused under the ad (the next level waits unseen) until it closes.
    AnswerRequester();
    OnAdOpenedSuccessed();
}

} // namespace VarkoGames::VarkoAdsManager::API
