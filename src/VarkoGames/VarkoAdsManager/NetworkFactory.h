// Reads the network settings asset (through the facade): the per-network manager of the
// selected network and the ad unit ids of formats and placements. Linear scans in list order,
// first match wins; placement ids compare exactly. Main thread only.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractNetworkAdsManager.h"
#include "VarkoGames/VarkoAdsManager/AdsNetwork.h"

#include <string>
#include <vector>

namespace VarkoGames::VarkoAdsManager::API {

class NetworkFactory {
public:
    // The MAX manager when the asset selects it; otherwise logged and null.
    static AbstractNetworkAdsManager* GetSelectedNetworkAdsManager();
    static AbstractNetworkAdsManager* GetNetworkAdsManager(AdsNetwork network);
    // Empty when no ad unit serves the placement.
    static std::string GetNetWorkAdID(const std::string& placementID);
    static std::string GetOpenAdID();
    static std::string GetInterstitialID();
    static std::vector<std::string> GetRewardedAdIDs();
};

} // namespace VarkoGames::VarkoAdsManager::API
