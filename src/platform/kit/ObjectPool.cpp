#include "platform/kit/ObjectPool.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// The pool's state lives with the engine, so each engine (and test) starts empty.
class PoolSystem final : public EngineSystem {
public:
    struct Entry {
        Ref<GameObject> copy;
        // Used as the key into the free lists when the copy comes back.
        const GameObject* original;
    };
    std::vector<Entry> spawned;                                  // every copy made, live or waiting
    std::unordered_map<const GameObject*, std::vector<Ref<GameObject>>> free;

    // Drops references that went dead with a scene, so the lists do not keep growing across scene
    // changes.
    void OnSceneObjectsDestroyed() override {
        std::erase_if(spawned, [](const Entry& e) { return !e.copy; });
        for (auto& [original, list] : free) std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
    }
};

PoolSystem* Pool() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<PoolSystem>() : nullptr;
}

} // namespace

// It only tidies its lists when scene objects go, so its place matters little: ahead of drawing.
const bool POOL_MODULE = EngineModule::Register("pool", EnginePhase::Presentation, 0,
                                                [](Engine&) { return std::make_unique<PoolSystem>(); });

GameObject* ObjectPool::Spawn(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    PoolSystem* pool = Pool();
    if (!original) {
        Debug::LogError("ObjectPool: cannot spawn a null template.");
        return nullptr;
    }
    if (!pool) return Instantiate(original, position, rotation, parent);
    auto it = pool->free.find(original);
    if (it != pool->free.end()) {
        auto& list = it->second;
        // The copy despawned last is reused first. Entries are popped before the check, so dead
        // ones or ones due for destruction are discarded on the way.
        while (!list.empty()) {
            GameObject* copy = list.back().Get();
            list.pop_back();
            if (!copy || copy->IsDestroyMarked()) continue;
            Transform* t = copy->GetTransform();
            // The world pose is set after the parent, which would otherwise shift it, and
            // activation comes last so the copy wakes up in place. Nothing else is reset:
            // component state from the previous use remains.
            t->SetParent(parent, false);
            t->SetPosition(position);
            t->SetRotation(rotation);
            copy->SetActive(true);
            return copy;
        }
    }
    GameObject* copy = Instantiate(original, position, rotation, parent);
    if (copy) {
        // Copies are named like the original, whatever they were spawned for.
        copy->SetName(original->Name());
        copy->SetActive(true);
        pool->spawned.push_back({Ref<GameObject>(copy), original});
    }
    return copy;
}

void ObjectPool::Despawn(GameObject* copy, float delay) {
    if (!copy) return;
    PoolSystem* pool = Pool();
    if (!pool) {
        Destroy(copy, delay);
        return;
    }
    if (delay > 0) {
        // The copy may be destroyed during the wait, so the callback holds a reference and does
        // nothing if it has gone.
        Ref<GameObject> ref(copy);
        Engine::Current()->GetScheduler().Delay(Ref<Object>(copy), delay, false, [ref] {
            if (GameObject* c = ref.Get()) ObjectPool::Despawn(c, 0);
        });
        return;
    }
    auto it = std::find_if(pool->spawned.begin(), pool->spawned.end(),
                           [copy](const PoolSystem::Entry& e) { return e.copy.Get() == copy; });
    if (it == pool->spawned.end()) {
        Destroy(copy);
        return;
    }
    auto& list = pool->free[it->original];
    // Queuing a copy twice would hand the same object to two callers.
    for (auto& r : list)
        if (r.Get() == copy) return; // already waiting
    // It waits where it is, switched off; it goes with its scene or parent if they go first.
    copy->SetActive(false);
    list.emplace_back(copy);
}

int ObjectPool::FreeCount(const GameObject* original) {
    PoolSystem* pool = Pool();
    if (!pool) return 0;
    auto it = pool->free.find(original);
    if (it == pool->free.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const Ref<GameObject>& r) { return r && !r->IsDestroyMarked(); }));
}

} // namespace platform
