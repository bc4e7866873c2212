// Base of the banner controller. Without a network binding it never has a banner: requests do
// nothing and the banner is never on. Main thread only.
#pragma once

#include "VarkoGames/VarkoAdsManager/BannerPosition.h"
#include "VarkoGames/VarkoAdsManager/BannerSize.h"

#include "platform/core/Component.h"

#include <string>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractBanner : public platform::Component {
public:
    virtual void ShowBanner(const std::string& /*placementID*/, bool /*isCollapsible*/, BannerSize /*size*/,
                            BannerPosition /*position*/) {}
    virtual void HideBanner() {}
    // The banner is wanted on screen.
    virtual bool IsBannerOn() const { return false; }
};

} // namespace VarkoGames::VarkoAdsManager::API
