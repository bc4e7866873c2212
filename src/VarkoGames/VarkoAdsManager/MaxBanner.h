// The banner controller bound to the mediation SDK: creating a banner starts its load, the SDK
// refreshes it by itself, and its events (load results, clicks, revenue, expand and collapse)
// are handled on the main thread. On the network manager's template. Every frame the B key logs
// the banner's layout size.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractBanner.h"

#include "platform/sdk/Mediation.h"

namespace VarkoGames::VarkoAdsManager::API {

class MaxBanner : public AbstractBanner {
public:
    static platform::sdk::BannerAnchor ToAnchor(BannerPosition position);

    void Update() override;

protected:
    void LoadNetworkBanner() override;
    void ShowNetworkBanner() override;
    void HideNetworkBanner() override;
    bool CanShowBanner() override { return isInitialized; }

private:
    void HandleEvent(const platform::sdk::MediationEvent& e);

    bool isInitialized = false; // a banner was created and the SDK handlers are attached
};

} // namespace VarkoGames::VarkoAdsManager::API
