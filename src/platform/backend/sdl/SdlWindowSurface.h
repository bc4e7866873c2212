// The game window: SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 core when ES is
// refused), high-DPI aware, resizable. Pumps SDL events into the engine (focus, pause, quit),
// Input (keys), FingerInput (fingers, the mouse as a finger), TextInput and Screen (resizes), and
// installs the SDL clipboard. Supports: one window. Does not: multiple windows, fullscreen toggling.
// The folder implements render/GraphicsSurface.h's CreateSdlWindow (the desktop's window, the
// browser's canvas), the event pump and Application::SetClipboardBackend. It lacks haptics: no
// rumble backend is plugged in, so the desktop counts and logs presets.
#pragma once

#include "platform/render/GraphicsSurface.h"

namespace platform {

class SdlWindowSurface final : public GraphicsSurface {
public:
    static std::unique_ptr<SdlWindowSurface> Create(const WindowOptions& options, std::string& error);
    ~SdlWindowSurface() override;

    bool IsWindow() const override { return true; }
    int Width() const override;
    int Height() const override;
    float Dpi() const override { return _dpi; }
    bool IsGles() const override { return _gles; }
    void PumpEvents(Engine& engine) override;
    void Present() override;
    std::string Description() const override { return _description; }

private:
    SdlWindowSurface() = default;
    bool Away() const { return _minimized || _hidden || _background; }
    void SetAway(Engine& engine, bool& reason, bool value);
    void UpdateFocus(Engine& engine);
    void* _window = nullptr;
    void* _context = nullptr;
    bool _gles = true;
    bool _minimized = false;
    bool _hidden = false;
    bool _background = false;
    bool _inputFocus = true;
    bool _focused = true;
    float _dpi = 96;
    std::string _description;
};

} // namespace platform
