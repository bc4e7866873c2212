/*
 * Lays out a grid of bricks in a routine that Start launches and that yields once per grid cell,
 * so 6 rows by 5 columns spread over 30 yields. Each brick's body joins a shared list as the brick
 * appears, and the built flag turns true after the last cell's yield.
 */
#include "game/hazards/CreateWall.h"

#include "game/common/LogText.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <string>

using namespace platform;

REGISTER_COMPONENT(CreateWall);

void CreateWall::Start() {
    StartRoutine(BuildWall());
}

Routine CreateWall::BuildWall() {
    for (std::int32_t i = 0; i < _row; ++i) {
        for (std::int32_t j = 0; j < _col; ++j) {
            // With an offset of 0.5 and a width of 1, column 2 stands at x = 2 in row 0 and at x =
            // 2.5 in row 1.
            const float rowOffset = i % 2 == 1 ? _offset : 0;
            const float x = _brickWidth * static_cast<float>(j) + rowOffset;
            const float y = _brickHeight * static_cast<float>(i);
            Debug::Log("xPosition " + FloatText(x) + " yPosition " + FloatText(y));
            Debug::Log("_col " + std::to_string(j) + " _row " + std::to_string(i) + " rowOffset" +
                       FloatText(rowOffset) + " ");
            if (GameObject* prefab = _brickPrefabs.Get()) {
                // World coordinates: where the wall object stands does not matter.
                GameObject* brick = Instantiate(prefab, Vector3{x, y, 0}, Quaternion::identity());
                brick->GetTransform()->SetParent(GetTransform(), true);
                // One entry per brick placed, so brick (i, j) sits at index i * _col + j.
                _brickObjs.emplace_back(brick->GetComponentInChildren<Rigidbody>(true));
            }
            co_await NextFrame();
        }
    }
    // Without a template the loops still yield and the flag still turns true, with the list left
    // empty.
    _built = true;
}

void CreateWall::VisitFields(FieldVisitor& v) {
    v("_brickPrefabs", _brickPrefabs);
    v("_row", _row);
    v("_col", _col);
    v("_depth", _depth);
    v("_offset", _offset);
    v("_brickWidth", _brickWidth);
    v("_brickHeight", _brickHeight);
}
