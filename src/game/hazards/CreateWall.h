// A brick wall built at start-up, one brick per frame, row by row from the bottom, every odd row
// shifted sideways by _offset. Bricks stand at world (x, y, 0) whatever the wall object's own
// place, and become its children; their bodies are kept for the cannon that releases them. The
// brick template must start kinematic, or the wall falls apart while it is built. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace platform {
class Rigidbody;
} // namespace platform

class CreateWall : public platform::Component {
public:
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // Creation order; complete once it holds rows x columns bodies.
    std::vector<platform::Ref<platform::Rigidbody>> _brickObjs;

    std::int32_t Rows() const { return _row; }
    std::int32_t Columns() const { return _col; }
    bool IsBuilt() const { return _built; }

private:
    platform::Routine BuildWall();

    platform::Ref<platform::GameObject> _brickPrefabs; // one brick, with a body on it or below
    std::int32_t _row = 0;                             // upward
    std::int32_t _col = 0;                             // along x
    std::int32_t _depth = 0;                           // unused
    float _offset = 0;                                 // shift of every odd row, world units
    float _brickWidth = 1;                             // column spacing
    float _brickHeight = 0.5f;                         // row spacing
    bool _built = false;
};
