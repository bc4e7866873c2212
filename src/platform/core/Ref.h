// Weak handle to a scene object or component: answers until the object is removed at the end of
// the frame it was destroyed in, and reads empty from then on. Main thread only.
#pragma once

#include "platform/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) _slot = static_cast<const Object*>(target)->Slot();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!_slot || !_slot->target) return nullptr;
        return static_cast<T*>(_slot->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { _slot.reset(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    const std::shared_ptr<ObjectSlot>& Slot() const { return _slot; }

private:
    std::shared_ptr<ObjectSlot> _slot;
};

} // namespace platform
