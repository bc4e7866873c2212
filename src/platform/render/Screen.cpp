/*
 * Keeps the screen state in file-level variables behind static accessors, so the whole process
 * shares one screen.
 */
#include "platform/render/Screen.h"

#include <optional>

namespace platform {

namespace {
int g_width = Screen::DefaultWidth;
int g_height = Screen::DefaultHeight;
float g_dpi = 96.0f;
std::optional<Rect> g_safeArea;
} // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
float Screen::Dpi() { return g_dpi; }

Rect Screen::SafeArea() {
    // Without an override the rectangle is built from the current size on each call, so it follows
    // resizes.
    if (g_safeArea) return *g_safeArea;
    return Rect(0, 0, float(g_width), float(g_height));
}

void Screen::SetSize(int width, int height) {
    // Sizes below 1 become 1: SetSize(0, -5) gives 1x1, so dividing by either is defined.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

void Screen::SetDpi(float dpi) { g_dpi = dpi > 0 ? dpi : 96.0f; }
void Screen::SetSafeArea(const Rect& area) { g_safeArea = area; }
void Screen::ClearSafeArea() { g_safeArea.reset(); }

void Screen::Reset() {
    g_width = DefaultWidth;
    g_height = DefaultHeight;
    g_dpi = 96.0f;
    g_safeArea.reset();
}

} // namespace platform
