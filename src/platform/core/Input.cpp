/*
 * Collects key events under a lock and turns them into held, pressed and released sets once per
 * frame. Queries read those sets without locking, so they see nothing queued since the last
 * BeginFrame.
 */
#include "platform/core/Input.h"

#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace platform {

namespace {
struct KeyState {
    std::set<KeyCode> held, down, up;
    std::vector<std::pair<KeyCode, bool>> queued;
    std::mutex mutex; // backends may queue from their event thread
};
KeyState& K() {
    static KeyState k;
    return k;
}
} // namespace

bool Input::GetKey(KeyCode key) { return K().held.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return K().down.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return K().up.count(key) > 0; }
bool Input::AnyKeyDown() { return !K().down.empty(); }

void Input::QueueKey(KeyCode key, bool down) {
    std::lock_guard lock(K().mutex);
    K().queued.emplace_back(key, down);
}

void Input::BeginFrame() {
    auto& k = K();
    std::vector<std::pair<KeyCode, bool>> queued;
    {
        std::lock_guard lock(k.mutex);
        // Swapping keeps the lock short; events queued from here on wait for the next frame.
        queued.swap(k.queued);
    }
    k.down.clear();
    k.up.clear();
    for (auto [key, isDown] : queued) {
        if (isDown) {
            // A repeated press of a held key adds no new edge. Press and release in one batch set
            // both edges and leave the key not held.
            if (k.held.insert(key).second) k.down.insert(key);
        } else if (k.held.erase(key)) {
            k.up.insert(key);
        }
    }
}

void Input::Reset() {
    auto& k = K();
    std::lock_guard lock(k.mutex);
    k.held.clear();
    k.down.clear();
    k.up.clear();
    k.queued.clear();
}

} // namespace platform
