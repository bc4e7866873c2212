// The drawable size of the game's screen (window or offscreen target) in pixels, its DPI and
// the device safe area. Owned by the renderer/window; main thread only. Tests may set any of it.
#pragma once

#include "platform/render/Rect.h"

namespace platform {

class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    static int Width();
    static int Height();
    static float Dpi();
    // The part of the screen not covered by notches or rounded corners; the full screen on desktop
    // unless a test overrides it.
    static Rect SafeArea();

    // The window and offscreen targets report their size here; tests call it too.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Overrides the safe area until ClearSafeArea(); the override survives resizes.
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
    // Back to 540x960, 96 dpi, full-screen safe area.
    static void Reset();
};

} // namespace platform
