/*
 * Owns the process's single graphics surface and the GL device that draws on it, and keeps Screen
 * in step with them. Opening one kind of output releases the other kind first, then creates the
 * surface, then the device, which needs the surface's context. Failures pass their reason through
 * the optional error string and leave no output open.
 */
#include "platform/render/Display.h"

#include "platform/core/Debug.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"

namespace platform {

namespace {
struct State {
    std::unique_ptr<GraphicsSurface> surface;
    std::unique_ptr<RenderDevice> device;
    bool drawEveryFrame = false;
    int offscreenWidth = Screen::DefaultWidth;
    int offscreenHeight = Screen::DefaultHeight;

    void Release() {
        // The device's GL objects go while its context is still current.
        device.reset();
        // Swapping these two resets would delete GL objects without a context.
        surface.reset();
    }
};

// Never destroyed at exit: GL drivers may already be torn down by then; Close() releases.
State& S() {
    static State* s = new State;
    return *s;
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Call Release first: storing the new surface over an old one would destroy the context under the
// old device. State is only written once the device exists, so on failure the new surface dies
// with the parameter.
bool Attach(std::unique_ptr<GraphicsSurface> surface, std::string* error) {
    std::string why;
    auto device = CreateGlDevice(surface->IsGles(), why);
    if (!device) return Fail(error, "GL device: " + why);
    S().surface = std::move(surface);
    S().device = std::move(device);
    return true;
}
} // namespace

bool Display::OpenWindow(const WindowOptions& options, std::string* error) {
    auto& s = S();
    // An open window is kept as it is and the new options are ignored.
    if (s.surface && s.surface->IsWindow()) return true;
    // The old output goes before the new one is tried, so a failed open does not bring it back.
    s.Release();
    std::string why;
    auto surface = CreateSdlWindow(options, why);
    if (!surface) return Fail(error, why);
    if (!Attach(std::move(surface), error)) return false;
    s.drawEveryFrame = true;
    Screen::SetSize(s.surface->Width(), s.surface->Height());
    Screen::SetDpi(s.surface->Dpi());
    return true;
}

bool Display::OpenOffscreen(int width, int height, std::string* error) {
    auto& s = S();
    // An existing offscreen context is reused and merely resized, which also preserves a
    // drawEveryFrame setting made since it was opened.
    if (!s.surface || s.surface->IsWindow()) {
        s.Release();
        std::string why;
        auto surface = CreateEglOffscreen(why);
        if (!surface) return Fail(error, "offscreen rendering (EGL surfaceless): " + why);
        if (!Attach(std::move(surface), error)) return false;
        s.drawEveryFrame = false;
    }
    SetOffscreenSize(width, height);
    return true;
}

void Display::Close() {
    S().Release();
    S().drawEveryFrame = false;
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    Screen::SetDpi(96);
}

bool Display::IsOpen() { return S().device != nullptr; }
bool Display::IsWindow() { return S().surface && S().surface->IsWindow(); }
// The flag alone is not enough: it can be set while no output is open.
bool Display::DrawsEveryFrame() { return IsOpen() && S().drawEveryFrame; }
void Display::SetDrawEveryFrame(bool on) { S().drawEveryFrame = on; }

void Display::SetOffscreenSize(int width, int height) {
    // Sizes below 1 become 1, so 0 x -5 gives a 1 x 1 frame and height is never a zero divisor for
    // the aspect ratio.
    S().offscreenWidth = width > 0 ? width : 1;
    S().offscreenHeight = height > 0 ? height : 1;
    if (!IsWindow()) Screen::SetSize(S().offscreenWidth, S().offscreenHeight);
}

GraphicsSurface* Display::Surface() { return S().surface.get(); }
RenderDevice* Display::Device() { return S().device.get(); }
std::string Display::Description() { return S().surface ? S().surface->Description() : "none"; }

} // namespace platform
