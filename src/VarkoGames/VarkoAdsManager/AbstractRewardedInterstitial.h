// Reserved for rewarded interstitials; the network manager holds one and never calls it.
#pragma once

#include "platform/core/Component.h"

namespace VarkoGames::VarkoAdsManager {

class AbstractRewardedInterstitial : public platform::Component {};

} // namespace VarkoGames::VarkoAdsManager
