// Remote configuration keys the game reads (the advertising keys live with the ads settings).
#pragma once

namespace VarkoGames::Common {

struct RemoteConfigKey {
    static constexpr const char* TIME_BETWEEN_INTER_SEC = "time_between_inter_sec";
    static constexpr const char* show_ad_stage_played = "show_ad_stage_played"; // GetInt, default 2
    static constexpr const char* require_internet = "require_internet";         // GetBool, default true
    static constexpr const char* show_policy_on_start = "show_policy_on_start";
};

} // namespace VarkoGames::Common
