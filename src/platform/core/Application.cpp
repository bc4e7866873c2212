/*
 * Keeps the process-wide state behind Application's static methods in one AppState, created on
 * first use by S(). The engine side feeds it through the Notify methods, which store the new value
 * and then raise the matching event; callers read it back through the getters. Quit changes
 * nothing here and only passes the request to the current engine.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/Os.h"

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {
struct AppState {
    std::filesystem::path dataPath;
    bool focused = true;
    bool paused = false;
    bool quitting = false;
    int targetFrameRate = -1;
#ifdef RAGDOLL_DEBUG_BUILD
    bool debugBuild = true;
#else
    bool debugBuild = false;
#endif
    // Guards reachOverride alone; the other fields have no lock and belong to the main thread.
    std::mutex reachMutex;
    std::optional<NetworkReachability> reachOverride;
    std::string clipboard;
    std::function<std::string()> clipGet;
    std::function<void(const std::string&)> clipSet;
};
AppState& S() {
    static AppState s;
    return s;
}
} // namespace

const std::filesystem::path& Application::PersistentDataPath() {
    // Worked out on first use and then kept, so a later change of the environment has no effect;
    // setting an empty path makes the next call work it out again.
    if (S().dataPath.empty()) S().dataPath = DefaultDataPath();
    return S().dataPath;
}
void Application::SetPersistentDataPath(std::filesystem::path path) { S().dataPath = std::move(path); }

std::filesystem::path Application::DefaultDataPath() {
    // A variable that is set but empty counts as unset; with neither usable, the folder goes under
    // the system's temporary directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ragdoll";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ragdoll";
    return std::filesystem::temp_directory_path() / "ragdoll";
}

bool Application::IsDebugBuild() { return S().debugBuild; }
void Application::SetDebugBuild(bool debug) { S().debugBuild = debug; }
RuntimePlatform Application::Platform() { return RuntimePlatform::LinuxPlayer; }
std::string Application::Version() { return "1.0.0"; }
std::string Application::Identifier() { return "com.studio.ragdoll"; }

bool Application::IsFocused() { return S().focused; }
bool Application::IsPaused() { return S().paused; }
bool Application::IsQuitting() { return S().quitting; }

void Application::Quit() {
    if (Engine* e = Engine::Current()) e->RequestQuit();
}

int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

NetworkReachability Application::InternetReachability() {
    {
        // The lock ends with this block, so the system query below runs without holding it.
        std::lock_guard lock(S().reachMutex);
        if (S().reachOverride) return *S().reachOverride;
    }
    return os::DeviceHasNetwork() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                  : NetworkReachability::NotReachable;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    std::lock_guard lock(S().reachMutex);
    S().reachOverride = value;
}

std::string Application::SystemCopyBuffer() { return S().clipGet ? S().clipGet() : S().clipboard; }
void Application::SetSystemCopyBuffer(std::string text) {
    // Reads and writes each test their own callback, so install both or neither; with only one,
    // SystemCopyBuffer would not return what was written here.
    if (S().clipSet) S().clipSet(text);
    else S().clipboard = std::move(text);
}
void Application::SetClipboardBackend(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    S().clipGet = std::move(get);
    S().clipSet = std::move(set);
}

Event<bool>& Application::focusChanged() {
    static Event<bool> e;
    return e;
}
Event<bool>& Application::pauseChanged() {
    static Event<bool> e;
    return e;
}
Event<>& Application::quitting() {
    static Event<> e;
    return e;
}

void Application::NotifyFocus(bool focused) {
    // Stored before the event, so a handler that asks IsFocused sees the new value.
    S().focused = focused;
    focusChanged().Invoke(focused);
}
void Application::NotifyPause(bool paused) {
    S().paused = paused;
    pauseChanged().Invoke(paused);
}
void Application::NotifyQuitting() {
    S().quitting = true;
    quitting().Invoke();
}

void Application::ResetState() {
    auto& s = S();
    s.focused = true;
    s.paused = false;
    s.quitting = false;
    s.targetFrameRate = -1;
    // Goes through the setter for its lock. The data path, debug flag, clipboard callbacks and
    // event subscribers outlast a reset.
    SetReachabilityOverride(std::nullopt);
    s.clipboard.clear();
}

} // namespace platform
