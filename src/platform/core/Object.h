// Base of everything that lives in a scene (game objects and components) and the handle slot
// that lets Ref<T> know when its target is gone. Main thread only.
#pragma once

#include <memory>

namespace platform {

class Object;

// Shared by an object and every Ref to it; target is cleared when the object is destroyed.
struct ObjectSlot {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Made on first use: most objects are never referred to by a Ref.
    const std::shared_ptr<ObjectSlot>& Slot() const {
        if (!_slot) {
            _slot = std::make_shared<ObjectSlot>();
            _slot->target = const_cast<Object*>(this);
        }
        return _slot;
    }
    bool HasSlot() const { return static_cast<bool>(_slot); }
    // Marked by Destroy; still answers until the end-of-frame removal.
    bool IsDestroyMarked() const { return _destroyMarked; }

private:
    friend class Engine;
    friend class GameObject;
    mutable std::shared_ptr<ObjectSlot> _slot;
    bool _destroyMarked = false;
};

} // namespace platform
