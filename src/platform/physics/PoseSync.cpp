/*
 * Remembers a Transform's local pose and its parent's world pose, and reports a change when any
 * component later differs.
 */
#include "platform/physics/PoseSync.h"

#include "platform/core/Transform.h"

namespace platform {

namespace {
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
} // namespace

void PoseSync::Record(const Transform* t) {
    localPosition = t->LocalPosition();
    localRotation = t->LocalRotation();
    parent = t->Parent();
    if (parent) {
        parentPosition = parent->Position();
        parentRotation = parent->Rotation();
    }
    valid = true;
}

bool PoseSync::Changed(const Transform* t) const {
    // Without a record, or under a new parent, the stored poses mean nothing, so this counts as
    // changed.
    if (!valid || t->Parent() != parent) return true;
    if (!Same(t->LocalPosition(), localPosition) || !Same(t->LocalRotation(), localRotation)) return true;
    if (!parent) return false;
    // The local pose stays the same when an ancestor moves, so the parent's world pose is compared
    // too.
    return !Same(parent->Position(), parentPosition) || !Same(parent->Rotation(), parentRotation);
}

} // namespace platform
