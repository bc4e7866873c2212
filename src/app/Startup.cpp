/*
 * Runs the caller's startup steps in a fixed order and hands over the engine only once the first
 * scene has loaded; the first failure ends the start with null.
 */
#include "app/Startup.h"

#include "Tessarine/Utils/ErrorLogger.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderSystem.h"

namespace app {

using namespace platform;

std::unique_ptr<Engine> Start(const StartupSteps& steps, int& status) {
    // A step that returns false without setting this leaves 0, so the caller gets null with a
    // success code.
    status = 0;
    // An empty step counts as passed.
    auto run = [&status](const std::function<bool(int&)>& step) { return !step || step(status); };
    if (!run(steps.settings)) return nullptr;
    // Errors and exceptions of every run land in the day's log file in the data folder.
    Tessarine::Utils::ErrorLogger::Initialize();
    if (!run(steps.preferences)) return nullptr;
    if (!run(steps.window)) return nullptr;
    if (!run(steps.beforeEngine)) return nullptr;
    auto engine = std::make_unique<Engine>(steps.clock ? steps.clock() : std::make_unique<MonotonicClock>());
    if (steps.quality)
        if (auto* render = engine->GetSystem<RenderSystem>()) steps.quality(render->Quality());
    // On failure the local engine is destroyed on return.
    if (!SceneManager::LoadScene(steps.firstScene)) {
        if (!steps.firstSceneError.empty()) Debug::LogError(steps.firstSceneError);
        status = 1;
        return nullptr;
    }
    return engine;
}

} // namespace app
