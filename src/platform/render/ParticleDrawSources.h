// Where the renderer gets particles from: any module adds a source that appends camera-facing
// billboards each frame (the particle systems do). Main thread only.
#pragma once

#include "platform/render/RenderFrame.h"

#include <functional>
#include <vector>

namespace platform {

class ParticleDrawSources {
public:
    using Source = std::function<void(std::vector<BillboardDraw>&)>;
    // Returns an id for Remove.
    static int Add(Source source);
    static void Remove(int id);
    static void CollectAll(std::vector<BillboardDraw>& out);
};

} // namespace platform
