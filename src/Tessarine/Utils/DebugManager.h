// The run-time debug mode (off at the start of every run, never stored) and the flag test that
// combines it with the build kind. The component, one per app, only keeps a persistent home for
// diagnostics; the mode and the test work without it. Main thread only.
//
// CheckDebugFlag(flag):
// | flag               | true when                                              |
// |--------------------|--------------------------------------------------------|
// | NotSet             | never                                                  |
// | Release            | not a debug build                                      |
// | DevBuild           | a debug build                                          |
// | Always             | always                                                 |
// | DebugMode          | the debug mode is on                                   |
// | DebugMode_DevBuild | a debug build and the debug mode is on (both)          |
// | other combinations | any of its bits holds                                  |
#pragma once

#include "Tessarine/Utils/DebugModeFlag.h"

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <string>

namespace Tessarine::Utils {

class DebugManager : public platform::Component {
public:
    using OnDebugModeChange = platform::Event<bool>;

    // Raised on every assignment of the mode, also when it does not change.
    static OnDebugModeChange onDebugModeChange;
    static std::string CurrentStageName; // set by callers for diagnostics
    static std::int32_t currentSeed;

    static bool DebugModeActive() { return debugModeActive; }
    static void SetDebugModeActive(bool active);
    // A debug build with the debug mode on.
    static bool IsDebugMode();
    static bool CheckDebugFlag(DebugModeFlag flag);
    // The same test for a given build kind and mode.
    static bool CheckDebugFlag(DebugModeFlag flag, bool debugBuild, bool debugMode);
    static std::string LogCurrentGameDetail() { return CurrentStageName + "-" + std::to_string(currentSeed); }

    static DebugManager* Instance() { return instance.Get(); }

    void Awake() override;

    // A new engine is a new run: the mode is off, nobody listens.
    static void ResetRunState();

private:
    static bool debugModeActive;
    static platform::Ref<DebugManager> instance;
};

} // namespace Tessarine::Utils
