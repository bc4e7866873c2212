// Offscreen OpenGL ES 3 context through EGL on Mesa's surfaceless platform: no display, no
// window system, works on CI (llvmpipe). Frames live only in framebuffer objects.
// Supports: GLES 3.x context, current on the main thread. Does not: present, deliver events.
// The folder implements render/GraphicsSurface.h's CreateEglOffscreen on the desktop; the browser
// has none (backend/web answers with an error).
#pragma once

#include "platform/render/GraphicsSurface.h"

namespace platform {

class EglOffscreenSurface final : public GraphicsSurface {
public:
    // Null with `error` naming the EGL step that failed.
    static std::unique_ptr<EglOffscreenSurface> Create(std::string& error);
    ~EglOffscreenSurface() override;

    bool IsWindow() const override { return false; }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    bool IsGles() const override { return true; }
    std::string Description() const override { return _description; }

private:
    EglOffscreenSurface() = default;
    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    std::string _description;
};

} // namespace platform
