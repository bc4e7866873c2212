// Analytics parameter names the game sends.
#pragma once

namespace VarkoGames::Common {

struct TrackingParameter {
    static constexpr const char* stage_id = "stage_id";                       // integer: the level index
    static constexpr const char* total_play_time_sec = "total_play_time_sec"; // floating, seconds
    static constexpr const char* play_time_sec = "play_time_sec";             // floating, seconds
    static constexpr const char* hint_id = "hint_id";                         // floating: hint taps
    static constexpr const char* previous_screen = "previous_screen";         // text
    static constexpr const char* engagement_time = "engagement_time";         // integer, milliseconds
    static constexpr const char* consent_status = "consent_status";
    static constexpr const char* error_reason = "error_reason";
    static constexpr const char* first_win_rate = "first_win_rate";
};

} // namespace VarkoGames::Common
