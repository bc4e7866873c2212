/*
 * Tells Bullet which overlapping pairs to keep, following each proxy to its collision object and
 * from there to the BackendObject in the user pointer; a missing link drops the pair.
 */
#include "platform/backend/bullet/BulletFilter.h"

#include "platform/backend/bullet/BulletObject.h"

namespace platform::bullet {

BulletFilter::BulletFilter() {
    // All bits set, so all layers meet until SetRows is called.
    for (auto& r : _rows) r = 0xffffffffu;
}

void BulletFilter::SetRows(const std::uint32_t rows[32]) {
    for (int i = 0; i < 32; ++i) _rows[i] = rows[i];
}

bool BulletFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (!o0 || !o1) return false;
    auto* b0 = static_cast<const BackendObject*>(o0->getUserPointer());
    auto* b1 = static_cast<const BackendObject*>(o1->getUserPointer());
    if (!b0 || !b1) return false;
    // The null test matters: objects without a rigidbody share null and are not one body.
    if (b0->rigidbody && b0->rigidbody == b1->rigidbody) return false;
    if (!LayersMeet(b0->layer, b1->layer)) return false;
    if (b0->trigger || b1->trigger) return b0->kind != BodyKind::Static || b1->kind != BodyKind::Static;
    return b0->kind == BodyKind::Dynamic || b1->kind == BodyKind::Dynamic;
}

} // namespace platform::bullet
