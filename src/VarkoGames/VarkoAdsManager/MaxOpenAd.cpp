/*
 * Connects the app-open controller to the mediation SDK: load and show run the base step first and
 * then the SDK call, and events go through the shared binding, which updates the record before
 * calling the matching method here.
 */
#include "VarkoGames/VarkoAdsManager/MaxOpenAd.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(MaxOpenAd);

void MaxOpenAd::LoadNetworkOpenAd() {
    AbstractOpenAd::LoadNetworkOpenAd();
    binding.Load(this, &MaxOpenAd::HandleEvent, openAdData.AdData);
}

void MaxOpenAd::ShowNetworkOpenAd() {
    AbstractOpenAd::ShowNetworkOpenAd();
    Binding::Show(openAdData.AdData);
}

bool MaxOpenAd::IsOpenAdFromNetworkReady() {
    return Binding::IsReady(openAdData.AdData);
}

void MaxOpenAd::HandleEvent(const platform::sdk::MediationEvent& e) {
    // Filled by position in the order of Hooks; the entries share one type, so a swapped pair
    // would still compile.
    static const Binding::Hooks hooks{
        &MaxOpenAd::OnOpenAdLoaded, &MaxOpenAd::OnLoadFailed, &MaxOpenAd::OnAdOpened,
        &MaxOpenAd::OnAdOpenedFail, &MaxOpenAd::OnAdClicked,  &MaxOpenAd::OnAdClosed,
        &MaxOpenAd::OnAdPaid,
    };
    Binding::Apply(*this, openAdData.AdData, e, hooks);
}

void MaxOpenAd::OnLoadFailed() {
    platform::Debug::Log("OPEN LOAD FAIL");
    OnOpenAdLoadedFailed();
}

} // namespace VarkoGames::VarkoAdsManager::API
