// Deterministic engine for tests and benchmarks: a virtual clock that moves only when told,
// a fresh data folder with its own preferences, injected keys, focus and reachability, and
// captured log lines. One per test; main thread only.
#pragma once

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/math/Vector2.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Harness {
public:
    struct Options {
        double frameTime = 1.0 / 60.0;  // seconds per frame when none is given
        bool openPrefs = true;          // prefs.db in the fresh data folder
        bool console = false;           // echo log lines to stderr
    };
    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& GetEngine() { return *_engine; }
    VirtualClock& Clock() { return *_clock; }
    LogCapture& Log() { return _log; }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    // One frame of `seconds` real time (game time follows the time scale). Waits first for
    // real I/O that holds the virtual clock.
    void Frame(double seconds = -1);
    void Frames(int count, double seconds = -1);
    // Frames until `seconds` of real time have passed.
    void RunFor(double seconds, double frameTime = -1);
    // Frames until pred() holds; false if `maxSeconds` of real time pass first.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds, double frameTime = -1);
    // Moves the real clock without a frame, as a stalled device would.
    void AdvanceReal(double seconds) { _clock->Advance(seconds); }

    void KeyDown(KeyCode key) { Input::QueueKey(key, true); }
    void KeyUp(KeyCode key) { Input::QueueKey(key, false); }
    void Focus(bool focused) { _engine->QueueFocus(focused); }
    void Pause(bool paused) { _engine->QueuePause(paused); }
    // Reachable from the start.
    void SetReachable(bool reachable);

    // Fingers as the touch screen reports them (pixels, origin bottom-left); they apply at the
    // start of the next frame. Id -1 is the mouse.
    void FingerDown(int id, Vector2 screenPosition);
    void FingerMove(int id, Vector2 screenPosition);
    void FingerUp(int id);
    void FingerUp(int id, Vector2 screenPosition);
    // Down, one frame, up, one frame: a tap the UI sees as a click.
    void Tap(Vector2 screenPosition, int id = 0);
    // Text for the focused text field (and Return when `submit`), applied next frame.
    void TypeText(const std::string& utf8, bool submit = false);

    // Loads a scene and runs the frame that activates it.
    bool LoadScene(const std::string& name);

private:
    Options _options;
    LogCapture _log;
    std::filesystem::path _dataDir;
    VirtualClock* _clock = nullptr;
    std::unique_ptr<Engine> _engine;
};

} // namespace platform
