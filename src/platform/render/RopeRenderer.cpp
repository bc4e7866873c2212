/*
 * Copies the positions of the Rope on the same object into the inherited line every LateUpdate, or
 * empties the line when no live rope remains.
 */
#include "platform/render/RopeRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/kit/Rope.h"

namespace platform {

REGISTER_COMPONENT(RopeRenderer);

void RopeRenderer::LateUpdate() {
    SetUseWorldSpace(true);
    const Rope* rope = GetComponent<Rope>();
    if (rope && !rope->IsDestroyMarked())
        SetPositions(rope->Positions());
    else
        SetPositionCount(0);
}

} // namespace platform
