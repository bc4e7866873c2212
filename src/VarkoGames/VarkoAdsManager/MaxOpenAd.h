// The app-open ad controller bound to the mediation SDK: loads, readiness and shows by ad unit,
// and the SDK's app-open events applied to the one record on the main thread. On the network
// manager's template.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractOpenAd.h"

#include "platform/sdk/Mediation.h"

namespace VarkoGames::VarkoAdsManager::API {

class MaxOpenAd : public AbstractOpenAd {
protected:
    void LoadNetworkOpenAd() override;
    void ShowNetworkOpenAd() override;
    bool IsOpenAdFromNetworkReady() override;

private:
    void HandleEvent(const platform::sdk::MediationEvent& e);

    bool isInitialized = false; // the SDK handlers are attached
};

} // namespace VarkoGames::VarkoAdsManager::API
