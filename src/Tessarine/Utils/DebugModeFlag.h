// When a diagnostic applies, as bits: a release build, a debug build, the run-time debug mode.
// Stored in authored data as an integer.
#pragma once

namespace Tessarine::Utils {

enum class DebugModeFlag {
    NotSet = 0,
    Release = 1,
    DevBuild = 2,
    Always = 3,
    DebugMode = 4,
    DebugMode_DevBuild = 6
};

} // namespace Tessarine::Utils
