// The advertising tuning values a run plays with until the remote configuration says otherwise.
// The facade's settings record and the remote manager both start from these, so a changed
// default cannot apply before a fetch and be undone by one that fails.
#pragma once

#include <cstdint>

namespace VarkoGames::VarkoAdsManager::API::AdsTuningDefaults {

inline constexpr std::int32_t AD_LOAD_TIME_OUT = 7;            // seconds a show waits for a loading ad
inline constexpr std::int32_t TIME_BETWEEN_INTER_SEC = 20;     // seconds of game time between interstitials
inline constexpr std::int32_t SESSION_BEFORE_FIRST_OPENAD = 2; // first session that may show a splash ad
inline constexpr bool IS_USING_COLLAPSIBLE = true;             // false: every banner is non-collapsible

} // namespace VarkoGames::VarkoAdsManager::API::AdsTuningDefaults
