// Broadphase pair filter: the layer collision matrix plus which kinds of object may touch
// (solid pairs need a dynamic body; a pair with a trigger needs any body; a body never meets its
// own triggers). It replaces the library's group/mask test. Main thread only.
#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>

namespace platform::bullet {

class BulletFilter final : public btOverlapFilterCallback {
public:
    BulletFilter();
    void SetRows(const std::uint32_t rows[32]);
    bool LayersMeet(int a, int b) const { return (_rows[a & 31] >> (b & 31)) & 1u; }
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    std::uint32_t _rows[32];
};

} // namespace platform::bullet
