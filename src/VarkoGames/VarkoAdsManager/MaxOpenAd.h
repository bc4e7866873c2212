// The app-open ad controller bound to the mediation SDK: loads, readiness and shows by ad unit,
// and the SDK's app-open events applied to the one record on the main thread. On the network
// manager's template.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractOpenAd.h"

#include "VarkoGames/VarkoAdsManager/MaxFullScreenBinding.h"

#include "platform/sdk/Mediation.h"

namespace VarkoGames::VarkoAdsManager::API {

class MaxOpenAd : public AbstractOpenAd {
protected:
    void LoadNetworkOpenAd() override;
    void ShowNetworkOpenAd() override;
    bool IsOpenAdFromNetworkReady() override;

private:
    using Binding = MaxFullScreenBinding<MaxOpenAd, platform::sdk::MediationAdFormat::AppOpen>;

    void HandleEvent(const platform::sdk::MediationEvent& e);
    void OnLoadFailed(); // logs, then the base handles the failure

    Binding binding;
};

} // namespace VarkoGames::VarkoAdsManager::API
