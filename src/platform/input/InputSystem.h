// The input module's per-engine system: at the start of every frame it applies the queued
// finger and text events (Fingers, TextInput) and lifts every finger when the app loses focus.
// Created by the engine (module "input", order 150); main thread only.
#pragma once

#include "platform/core/Engine.h"

namespace platform {

class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    void PollEvents() override;

private:
    Engine& _engine;
    bool _wasFocused = true;
};

// True once the module is registered; the program's module list names it so every link keeps it.
extern const bool INPUT_MODULE;

} // namespace platform
