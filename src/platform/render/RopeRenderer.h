// Draws the Rope on its own object as a ribbon through its particles, refreshed every frame
// after the rope has stepped; nothing once the rope is gone (split or destroyed). Width and
// colour as a LineRenderer's. Main thread only.
#pragma once

#include "platform/render/LineRenderer.h"

namespace platform {

class RopeRenderer : public LineRenderer {
public:
    void LateUpdate() override;
};

} // namespace platform
