// The banner controller bound to the mediation SDK: creating a banner starts its load, the SDK
// refreshes it by itself, and its events (load results, clicks, revenue, expand and collapse)
// are handled on the main thread. On the network manager's template. Every frame the B key logs
// the banner's layout size; while the banner shows, a turned or resized screen sizes and places
// its panel again, as the SDK lays the banner out anew.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractBanner.h"

#include "platform/render/Rect.h"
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
    // The shown banner's size from the SDK's layout, and the screen it was laid out on.
    void MeasureShownBanner();
    bool ScreenChangedSinceMeasure() const;

    bool _onScreen = false; // shown, and not hidden or reloading since
    // The screen of the last measure: its size and safe area.
    int _measuredWidth = 0, _measuredHeight = 0;
    platform::Rect _measuredSafeArea;

    bool isInitialized = false; // a banner was created and the SDK handlers are attached
};

} // namespace VarkoGames::VarkoAdsManager::API
