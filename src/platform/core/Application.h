// The running application: data folder, build kind, platform, focus/pause/quit notifications,
// network reachability, clipboard, frame-rate target. Main thread only, except reachability
// which any thread may read.
#pragma once

#include "platform/core/Event.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
enum class RuntimePlatform { LinuxPlayer = 13, Android = 11 };

class Application {
public:
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // Default data folder: $XDG_DATA_HOME/ragdoll, else ~/.local/share/ragdoll.
    static std::filesystem::path DefaultDataPath();

    static bool IsDebugBuild();
    static void SetDebugBuild(bool debug); // tests
    static RuntimePlatform Platform();
    static bool IsMobilePlatform() { return false; }
    static std::string Version();
    static std::string Identifier();

    static bool IsFocused();
    static bool IsPaused();
    static bool IsQuitting();
    static void Quit(); // orderly quit at the end of the frame

    static int TargetFrameRate();            // -1: platform default
    static void SetTargetFrameRate(int fps);

    // A non-loopback network interface is up, unless overridden (--offline, tests).
    static NetworkReachability InternetReachability();
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);

    static std::string SystemCopyBuffer();
    static void SetSystemCopyBuffer(std::string text);
    // The window backend installs the real clipboard; headless keeps it in memory.
    static void SetClipboardBackend(std::function<std::string()> get, std::function<void(const std::string&)> set);

    static Event<bool>& focusChanged();
    static Event<bool>& pauseChanged();
    static Event<>& quitting();

    // Engine side.
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    static void NotifyQuitting();
    static void ResetState(); // between tests
};

} // namespace platform
