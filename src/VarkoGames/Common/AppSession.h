// Counts app starts that got through the startup screen (integer preference "OPEN_COUNT") and
// reports the first five to analytics as "Camp_session_<n>". Static; main thread only.
#pragma once

#include <cstdint>

namespace VarkoGames::Common {

class AppSession {
public:
    static constexpr const char* PREF_OPEN_COUNT = "OPEN_COUNT";
    static constexpr const char* EVENT_NAME = "Camp_session_{0}";

    static std::int32_t GetSessionNumber();
    // Once per app start, just before the first gameplay screen. The count reaches storage with
    // the next preferences save (at the latest the orderly quit).
    static void IncreaseSessionNumber();
};

} // namespace VarkoGames::Common
