// Where a banner (and the panel behind it) sits on screen. Stored as integers.
#pragma once

namespace VarkoGames::VarkoAdsManager::API {

enum class BannerPosition { Bottom = 0, Top = 1, Center = 2, BottomLeft = 3, BottomRight = 4, TopLeft = 5, TopRight = 6 };

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
