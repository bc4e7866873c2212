/*
 * Registers the otherwise empty component; its behaviour comes from the base class.
 */
#include "VarkoGames/VarkoAdsManager/MaxRewardedInterstitial.h"

#include "platform/core/ComponentRegistry.h"

namespace VarkoGames::VarkoAdsManager {

REGISTER_COMPONENT(MaxRewardedInterstitial);

} // namespace VarkoGames::VarkoAdsManager
