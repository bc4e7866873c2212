/*
 * Finds the first active, unmarked object matching a name or tag by walking the current engine's
 * world objects; with no engine or no match the result is null.
 */
#include "platform/core/World.h"

namespace platform {

GameObject* FindGameObject(std::string_view name) {
    GameObject* found = nullptr;
    if (Engine* e = Engine::Current())
        e->ForEachWorldObject([&](GameObject* go) {
            // The callback cannot stop the walk, so !found keeps a later match from replacing the
            // first.
            if (!found && go->ActiveInHierarchy() && !go->IsDestroyMarked() && go->Name() == name) found = go;
        });
    return found;
}

GameObject* FindGameObjectWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    if (Engine* e = Engine::Current())
        e->ForEachWorldObject([&](GameObject* go) {
            if (!found && go->ActiveInHierarchy() && !go->IsDestroyMarked() && go->CompareTag(tag)) found = go;
        });
    return found;
}

} // namespace platform
