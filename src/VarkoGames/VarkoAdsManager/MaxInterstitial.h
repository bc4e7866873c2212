// The interstitial controller bound to the mediation SDK: loads, readiness and shows by ad
// unit, and the SDK's interstitial events applied to the one record. Events come on an SDK
// thread and are handled on the main thread (the requester is answered when the ad comes on
// screen). On the network manager's template.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractInterstitial.h"

#include "VarkoGames/VarkoAdsManager/MaxFullScreenBinding.h"

#include "platform/sdk/Mediation.h"

namespace VarkoGames::VarkoAdsManager::API {

class MaxInterstitial : public AbstractInterstitial {
protected:
    void LoadNetworkInterstitial() override;
    void ShowNetworkInterstitial() override;
    bool IsInterstitialFromNetworkReady() override;

private:
    using Binding = MaxFullScreenBinding<MaxInterstitial, platform::sdk::MediationAdFormat::Interstitial>;

    void HandleEvent(const platform::sdk::MediationEvent& e);
    void OnDisplayed(); // the requester is answered first

    Binding binding;
};

} // namespace VarkoGames::VarkoAdsManager::API
