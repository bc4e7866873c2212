/*
 * A new record starts already stale: its expiry copies the request time, which is declared and so
 * initialised first.
 */
#include "VarkoGames/VarkoAdsManager/AdData.h"

namespace VarkoGames::VarkoAdsManager::API {

AdData::AdData() : RequestTime(Clock::now()), ExpiredTime(RequestTime) {}

} // namespace VarkoGames::VarkoAdsManager::API
