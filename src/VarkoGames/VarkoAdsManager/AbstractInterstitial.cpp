#include "VarkoGames/VarkoAdsManager/AbstractInterstitial.h"

#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"

namespace VarkoGames::VarkoAdsManager::API {

bool AbstractInterstitial::HasEnoughTimePassedSinceLastInter() const {
    return interShownTimeCD >= static_cast<float>(AdsRemoteConfigManager::TIME_BETWEEN_INTER_SEC);
}

} // namespace VarkoGames::VarkoAdsManager::API
