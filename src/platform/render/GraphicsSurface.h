// Where frames go: a window (SDL, swaps to the screen) or an offscreen context (EGL surfaceless,
// frames only in framebuffer objects). Implemented by the back ends; owned by Display.
// Main thread only; its GL context is current while it exists.
#pragma once

#include <memory>
#include <string>

namespace platform {

class Engine;

struct WindowOptions {
    int width = 540;   // logical size; the drawable may be larger on high-DPI screens
    int height = 960;
    std::string title = "ragdoll";
    bool resizable = true;
    bool vsync = false; // the app's frame limiter paces frames
};

class GraphicsSurface {
public:
    virtual ~GraphicsSurface() = default;
    virtual bool IsWindow() const = 0;
    // Drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual float Dpi() const { return 96; }
    // True for an OpenGL ES context, false for desktop GL 3.3 core (shader header differs).
    virtual bool IsGles() const = 0;
    // Delivers window events: focus and pause to the engine, quit as RequestQuit, keys to Input,
    // fingers to FingerInput, text to TextInput, resizes to Screen.
    virtual void PumpEvents(Engine& engine) { (void)engine; }
    virtual void Present() {}
    // "OpenGL ES 3.2 Mesa ... / llvmpipe": what the context is, for logs.
    virtual std::string Description() const = 0;
};

// Back-end factories (defined in platform/backend/sdl and platform/backend/headless).
std::unique_ptr<GraphicsSurface> CreateSdlWindow(const WindowOptions& options, std::string& error);
std::unique_ptr<GraphicsSurface> CreateEglOffscreen(std::string& error);

} // namespace platform
