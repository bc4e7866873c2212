// Networks as the remote placement rules number them. Stored as integers.
#pragma once

namespace VarkoGames::VarkoAdsManager::API {

enum class AdNetwork { None = 0, UnusedNetwork = 1, Meta = 2, GoogleAdmob = 3, IronSource = 4, AppLovinMAX = 5 };

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
