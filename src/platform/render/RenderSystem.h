// The engine's rendering step: each frame's Render gathers cameras, lights and renderers into a
// RenderFrame and, when Display has a context that draws every frame, draws it (window or
// offscreen). Without a context it does no GL work, only takes the UI's draw lists. Screenshots
// draw the current scene once off screen. One per engine (EngineModule "render").
// Main thread only.
#pragma once

#include "platform/core/DebugDraw.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/UiDrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // The current engine's render system, or null.
    static RenderSystem* Current();

    void PollEvents() override;
    void Render() override;

    // What a frame would draw now (the last UI lists included).
    void BuildFrame(RenderFrame& out);
    // Draws the scene as it stands into the offscreen target and reads it back (RGBA8, rows top
    // to bottom). Needs an open Display; false with `error` otherwise.
    bool Capture(std::vector<unsigned char>& rgba, int& width, int& height, std::string* error = nullptr);
    bool Screenshot(const std::string& pngPath, std::string* error = nullptr);

    std::uint64_t FramesDrawn() const { return _framesDrawn; }

    // The render tier frames are built at: fixed at high until the app forces one or lets a
    // windowed run adapt.
    RenderQuality& Quality() { return _quality; }

private:
    Engine& _engine;
    std::vector<UiDrawList> _lastUi;
    std::vector<DebugLine> _debugLines;
    std::uint64_t _framesDrawn = 0;
    RenderQuality _quality;
    double _lastFrameEnd = -1; // steady-clock seconds, for the adaptive tier
};

// True once the module is registered; the program's module list names it so every link keeps it.
extern const bool RENDER_MODULE;

} // namespace platform
