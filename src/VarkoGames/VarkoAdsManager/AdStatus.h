// The state of one advertisement slot. Stored as integers.
//
// | status           | full-screen formats                                    |
// |------------------|--------------------------------------------------------|
// | NotLoaded        | no ad: a fresh or reset record                         |
// | IsLoading        | a load request is outstanding                          |
// | WaitedToBeloaded | the last load failed and a retry is scheduled          |
// | Loaded           | an ad is ready                                         |
// | Showed           | a show was requested and the ad is (being) displayed   |
#pragma once

namespace VarkoGames::VarkoAdsManager::API {

enum class AdStatus { NotLoaded = 0, IsLoading = 1, WaitedToBeloaded = 2, Loaded = 3, Showed = 4 };

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
