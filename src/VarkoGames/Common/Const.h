// Build and preference constants shared by the service packages.
#pragma once

namespace VarkoGames::Common {

struct Const {
    static constexpr int BUILD_VERSION_CODE = 1;
    static constexpr const char* PREF_OPEN_COUNT = "OPEN_COUNT"; // the app-start counter's preference
};

} // namespace VarkoGames::Common
