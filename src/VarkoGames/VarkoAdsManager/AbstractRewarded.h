// Base of the rewarded controller. Without a network binding no ad is ever ready: a show
// request is answered at once with no reward. Main thread only.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractRewarded : public platform::Component {
public:
    virtual void PreloadRewardedAds() {}
    virtual void LoadReward(const std::string& /*placementID*/) {}
    virtual void ShowRewarded(const std::string& /*placementID*/, std::function<void(bool)> rewardCallback) {
        if (rewardCallback) rewardCallback(false);
    }
    virtual bool IsRewardedReadyToShow(const std::string& /*placementID*/) { return false; }
    virtual bool IsShowingRewarded() const { return false; }
};

} // namespace VarkoGames::VarkoAdsManager::API
