// Draws RenderFrames with the GPU of the current context (GL back end). Keeps GPU copies of
// meshes and UI textures, the shadow map and offscreen targets. Created and destroyed by
// Display while its surface's context is current. Main thread only.
#pragma once

#include "platform/render/RenderFrame.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Into the window's own framebuffer.
    virtual void DrawToScreen(const RenderFrame& frame) = 0;
    // Into an offscreen colour+depth target of the frame's size (kept between calls).
    virtual void DrawOffscreen(const RenderFrame& frame) = 0;
    // The offscreen target's pixels, RGBA8, rows top to bottom.
    virtual bool ReadOffscreen(std::vector<unsigned char>& rgba, int& width, int& height) = 0;
    // Blocks until the GPU is done (timings).
    virtual void Finish() = 0;
};

// Defined in platform/backend/gl. Null with `error` set when the context lacks what it needs.
std::unique_ptr<RenderDevice> CreateGlDevice(bool gles, std::string& error);

// PNG through stb_image_write (platform/backend/headless). RGBA8, rows top to bottom.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);

} // namespace platform
