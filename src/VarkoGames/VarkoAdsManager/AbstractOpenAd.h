// Base of the app-open ad controller. Without a network binding no ad is ever ready: a show
// request calls its callback at once. Main thread only.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractOpenAd : public platform::Component {
public:
    virtual void PreloadOpenAd() {}
    virtual void LoadOpenAd(const std::string& /*placementID*/) {}
    virtual void ShowOpenAd(const std::string& /*placementID*/, std::function<void()> onAdClosed) {
        if (onAdClosed) onAdClosed();
    }
    virtual bool IsOpenAdReadyToShow() { return false; }
    virtual bool IsShowingOpenAd() const { return false; }
};

} // namespace VarkoGames::VarkoAdsManager::API
