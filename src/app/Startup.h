// The order every platform starts the game in, written once: settings, the error log's file
// writer, the saves, the window, the engine, the render tier, the first scene. Each platform
// fills in its own steps (a desktop flag file or a page's settings, a SQLite file or one that is
// written back to the browser's storage); the order between them stays here.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderQuality.h"

#include <functional>
#include <memory>
#include <string>

namespace app {

struct StartupSteps {
    // A step that returns false stops the start; `status` is what the program then exits with.
    // Loads the settings (and whatever else the platform reads before anything is written).
    std::function<bool(int& status)> settings;
    // Opens the saves. The error log's file writer is attached before it, so a damaged save
    // moved aside is in the log as well.
    std::function<bool(int& status)> preferences;
    // Opens the window or whatever stands in for it.
    std::function<bool(int& status)> window;
    // Optional: what must be in place before the engine's systems start.
    std::function<bool(int& status)> beforeEngine;
    // The engine's clock; a monotonic one when empty.
    std::function<std::unique_ptr<platform::Clock>()> clock;
    // The render tier: forced or adaptive. Not called without a renderer.
    std::function<void(platform::RenderQuality&)> quality;
    std::string firstScene = "Main";
    // Said when the first scene does not load; nothing when empty.
    std::string firstSceneError;
};

// Runs the steps in order: the engine with the first scene loaded, or null with `status` set
// (1 when the first scene did not load).
std::unique_ptr<platform::Engine> Start(const StartupSteps& steps, int& status);

} // namespace app
