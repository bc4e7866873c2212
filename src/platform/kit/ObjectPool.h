// Reuses copies of templates instead of building new ones: Spawn hands out a despawned copy of
// the same original when there is one (reactivated at the given pose), else a new copy.
// Despawned copies wait deactivated where they are until spawned again; a copy destroyed
// instead (or with its scene) is simply forgotten. Per engine; main thread only.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class GameObject;
class Transform;

class ObjectPool {
public:
    // An active copy of `original` at the world pose, under `parent` (null: a root object).
    static GameObject* Spawn(const GameObject* original, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // Back to the pool (after `delay` seconds of game time). Objects the pool did not make are
    // destroyed.
    static void Despawn(GameObject* copy, float delay = 0);
    // Despawned copies of `original` waiting.
    static int FreeCount(const GameObject* original);
};

// True once the module is registered; the program's module list names it so every link keeps it.
extern const bool POOL_MODULE;

} // namespace platform
