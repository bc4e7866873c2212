// Searches over the objects of every loaded scene. Main thread only.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace platform {

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    if (Engine* e = Engine::Current())
        e->ForEachWorldObject([&](GameObject* go) {
            if (found || go->IsDestroyMarked() || (!includeInactive && !go->ActiveInHierarchy())) return;
            if (T* t = go->GetComponent<T>()) found = t;
        });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if (Engine* e = Engine::Current())
        e->ForEachWorldObject([&](GameObject* go) {
            if (go->IsDestroyMarked() || (!includeInactive && !go->ActiveInHierarchy())) return;
            go->GetComponents<T>(out);
        });
    return out;
}

// First object with that name in the loaded scenes (active ones only), or null.
GameObject* FindGameObject(std::string_view name);
GameObject* FindGameObjectWithTag(std::string_view tag);

} // namespace platform
