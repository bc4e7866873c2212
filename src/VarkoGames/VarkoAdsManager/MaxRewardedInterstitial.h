// Reserved for rewarded interstitials on the mediation SDK; nothing calls it.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractRewardedInterstitial.h"

namespace VarkoGames::VarkoAdsManager {

class MaxRewardedInterstitial : public AbstractRewardedInterstitial {};

} // namespace VarkoGames::VarkoAdsManager
