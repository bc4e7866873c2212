// Advertising networks the layer can be built for; the values agree with the remote rules'
// network numbers. Stored as integers.
#pragma once

namespace VarkoGames::VarkoAdsManager::API {

enum class AdsNetwork { GoogleAdmob = 3, AppLovinMAX = 5 };

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
