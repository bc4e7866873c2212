// The process's graphics output: none (headless, no GL work at all), a window, or an offscreen
// EGL context for screenshots and benchmarks. Opened by the app (or a test) before or between
// engines; outlives them, so tests share one context. Main thread only.
#pragma once

#include "platform/render/GraphicsSurface.h"

#include <string>

namespace platform {

class RenderDevice;

class Display {
public:
    // Opens the SDL window with a GL context; Screen follows its drawable size.
    static bool OpenWindow(const WindowOptions& options, std::string* error = nullptr);
    // Opens (or keeps) the offscreen context and sets the frame size; Screen becomes that size.
    static bool OpenOffscreen(int width, int height, std::string* error = nullptr);
    // Releases the device and the surface; Screen goes back to its default size.
    static void Close();

    static bool IsOpen();
    static bool IsWindow();
    // Whether the render system draws in every frame's Render. On for windows; for offscreen
    // contexts off until asked (screenshots draw once, on request).
    static bool DrawsEveryFrame();
    static void SetDrawEveryFrame(bool on);

    // Offscreen frame size (the window's follows the window).
    static void SetOffscreenSize(int width, int height);

    static GraphicsSurface* Surface();
    static RenderDevice* Device();
    static std::string Description();
};

} // namespace platform
