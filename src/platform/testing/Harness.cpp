/*
 * Runs an Engine by hand on a VirtualClock, so game time moves only through Frame and the calls
 * built on it, or when a test moves the clock itself. Construction points process-wide state at a
 * fresh temporary folder, and destruction resets it and deletes the folder. Input helpers only
 * queue events, which need a following Frame to take effect.
 */
#include "platform/testing/Harness.h"

#include "platform/core/PendingIo.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/FingerInput.h"
#include "platform/input/TextInput.h"

#include <cstdlib>
#include <string>

namespace platform {

namespace {
std::filesystem::path MakeTempDir() {
    // mkdtemp replaces the X characters in place, so the same string then holds the path of the
    // created folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / "ragdoll-test";
    return pattern;
}
} // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : _options(options) {
    Debug::SetConsoleEnabled(options.console);
    _dataDir = MakeTempDir();
    Application::ResetState();
    // The machine's own interfaces must not decide a test: online until the test says not.
    SetReachable(true);
    Application::SetPersistentDataPath(_dataDir);
    if (options.openPrefs) PlayerPrefs::Open(_dataDir / "prefs.db");
    auto clock = std::make_unique<VirtualClock>();
    // The engine takes ownership of the clock, so this raw pointer is valid only as long as
    // _engine is.
    _clock = clock.get();
    _engine = std::make_unique<Engine>(std::move(clock));
}

Harness::~Harness() {
    _engine.reset();
    Resources::UnloadUnusedAssets();
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    Application::ResetState();
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
}

void Harness::Frame(double seconds) {
    if (seconds < 0) seconds = _options.frameTime;
    // Pending I/O finishes before the clock moves.
    PendingIo::WaitAll();
    _clock->Advance(seconds);
    _engine->Frame();
}

void Harness::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) Frame(seconds);
}

void Harness::RunFor(double seconds, double frameTime) {
    if (frameTime < 0) frameTime = _options.frameTime;
    // The tiny slack absorbs rounding: sixty steps of 1/60 may sum to just under 1 and would
    // otherwise cost an extra frame.
    double end = _clock->Now() + seconds - 1e-9;
    while (_clock->Now() < end) Frame(frameTime);
}

bool Harness::RunUntil(const std::function<bool()>& pred, double maxSeconds, double frameTime) {
    if (frameTime < 0) frameTime = _options.frameTime;
    double end = _clock->Now() + maxSeconds;
    // The test comes before the time check, so a condition met by the last frame still counts, and
    // one that already holds runs no frame.
    while (!pred()) {
        if (_clock->Now() >= end) return false;
        Frame(frameTime);
    }
    return true;
}

void Harness::SetReachable(bool reachable) {
    Application::SetReachabilityOverride(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                   : NetworkReachability::NotReachable);
}

void Harness::FingerDown(int id, Vector2 p) { FingerInput::QueueDown(id, p); }
void Harness::FingerMove(int id, Vector2 p) { FingerInput::QueueMove(id, p); }
void Harness::FingerUp(int id) { FingerInput::QueueUp(id); }
void Harness::FingerUp(int id, Vector2 p) { FingerInput::QueueUp(id, p); }

void Harness::Tap(Vector2 p, int id) {
    FingerDown(id, p);
    Frame();
    FingerUp(id, p);
    Frame();
}

void Harness::TypeText(const std::string& utf8, bool submit) {
    if (!utf8.empty()) TextInput::QueueText(utf8);
    if (submit) TextInput::QueueSubmit();
}

bool Harness::LoadScene(const std::string& name) {
    if (!SceneManager::LoadScene(name)) return false;
    Frame();
    return true;
}

} // namespace platform
