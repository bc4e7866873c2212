// The game's advertising placements: the spots where an ad may appear, by the ids the remote
// placement rules use. Constant for the whole run.
#pragma once

#include <string>

namespace VarkoGames::VarkoAdsManager::API {

struct PlacementIDs {
    static inline const std::string Banner_Common = "101";   // banner on the gameplay screen
    static inline const std::string Ad_Open = "401";         // app-open ad
    static inline const std::string Ad_Resume = "402";       // app-open ad on return to the app
    static inline const std::string Inter_NextLevel = "301"; // interstitial after a won level
    static inline const std::string Inter_Replay = "302";    // interstitial on replay
    static inline const std::string Reward_Hint = "201";     // rewarded ad that pays for a hint
};

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
