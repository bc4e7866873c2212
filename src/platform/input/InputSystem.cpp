#include "platform/input/InputSystem.h"

#include "platform/core/Application.h"
#include "platform/input/FingerInput.h"
#include "platform/input/Fingers.h"
#include "platform/input/TextInput.h"

namespace platform {

const bool INPUT_MODULE = EngineModule::Register("input", EnginePhase::Interaction, 0,
                                                 [](Engine& e) { return std::make_unique<InputSystem>(e); });

InputSystem::InputSystem(Engine& engine) : _engine(engine) {
    // A previous engine in this process may have left fingers behind.
    Fingers::Reset();
    TextInput::Reset();
}

InputSystem::~InputSystem() {
    Fingers::Reset();
    TextInput::Reset();
}

void InputSystem::PollEvents() {
    TextInput::BeginFrame();
    // Focus changes reach the application after this phase, so a loss is seen one frame late;
    // a finger held across it would otherwise never be released.
    bool focused = Application::IsFocused();
    if (!focused && _wasFocused) FingerInput::QueueCancelAll();
    _wasFocused = focused;
    Fingers::BeginFrame(_engine.GetTime().unscaledDeltaTime);
}

} // namespace platform
