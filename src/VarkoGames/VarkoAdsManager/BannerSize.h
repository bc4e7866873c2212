// Requested banner sizes; only adaptive or not makes a difference. Stored as integers.
#pragma once

namespace VarkoGames::VarkoAdsManager::API {

enum class BannerSize { Adaptive = 0, Banner = 1, Large_Banner = 2, Medium_Rectangle = 3, FullBanner = 4, LeaderBoard = 5 };

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
