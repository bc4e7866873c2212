// The UI draw lists of the frame being built. The UI submits before the renderer's Render
// (LateUpdate, or an EngineSystem registered with an order below the renderer's 1000); the
// renderer takes them every frame, drawing them only when it has a GL context. Main thread.
#pragma once

#include <vector>

namespace platform {

struct UiDrawList;

class UiRenderQueue {
public:
    static void Submit(UiDrawList list);
    // This frame's lists so far, in submission order (tests inspect them here).
    static const std::vector<UiDrawList>& Pending();
    // Hands over this frame's lists sorted by sortOrder (stable) and starts an empty frame.
    static std::vector<UiDrawList> Take();
    static void Clear();
};

} // namespace platform
