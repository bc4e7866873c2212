// Base of the interstitial controller: the minimum gap between two interstitials, and, without
// a network binding, no ad ever ready (a show request calls its callback at once). Main
// thread only.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractInterstitial : public platform::Component {
public:
    virtual void PreloadInterstitial() {}
    virtual void LoadInterstitial(const std::string& /*placementID*/) {}
    virtual void ShowInterstitial(const std::string& /*placementID*/, std::function<void()> onAdClosed) {
        if (onAdClosed) onAdClosed();
    }
    virtual bool IsInterstitialReadyToShow(const std::string& /*placementID*/) { return false; }
    // At least TIME_BETWEEN_INTER_SEC seconds of game time since the last interstitial.
    bool HasEnoughTimePassedSinceLastInter() const;
    void ResetTimeBetweenInterCountDown() { interShownTimeCD = 0; }
    virtual bool IsShowingInter() const { return false; }

protected:
    float interShownTimeCD = 999; // seconds of game time; the first interstitial goes through
};

} // namespace VarkoGames::VarkoAdsManager::API
