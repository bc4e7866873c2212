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

    const std::shared_ptr<ObjectSlot>& Slot() const { return _slot; }
    // Marked by Destroy; still answers until the end-of-frame removal.
    bool IsDestroyMarked() const { return _destroyMarked; }

private:
    friend class Engine;
    friend class GameObject;
    std::shared_ptr<ObjectSlot> _slot;
    bool _destroyMarked = false;
};

} // namespace platform
