// Handles into pools of physics state: a slot index and the generation the slot had when the
// handle was made. A slot's generation moves on when its item goes, so a kept handle never reaches
// whatever later reuses the slot; `Get` answers null for it instead. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Tag distinguishes handle kinds (an object handle is not a joint handle).
template <class Tag>
struct PhysicsHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;        // 0: no item (a default handle)

    explicit operator bool() const { return generation != 0; }
    bool operator==(const PhysicsHandle&) const = default;
};

// Items live on the heap so their addresses stay put while the pool grows (the simulation library
// keeps pointers to them).
template <class T, class Tag>
class SlotPool {
public:
    using Handle = PhysicsHandle<Tag>;

    Handle Add(std::unique_ptr<T> item) {
        std::uint32_t slot;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(_slots.size());
            _slots.push_back({});
        }
        Slot& s = _slots[slot];
        s.item = std::move(item);
        ++_live;
        return {slot, s.generation};
    }

    // The item, or null when the handle is default, stale or from another pool's range.
    T* Get(Handle h) const {
        if (h.slot >= _slots.size()) return nullptr;
        const Slot& s = _slots[h.slot];
        return s.generation == h.generation && s.item ? s.item.get() : nullptr;
    }

    // Takes the item out; the handle (and every copy) goes stale. Null for a stale handle.
    std::unique_ptr<T> Remove(Handle h) {
        if (!Get(h)) return nullptr;
        Slot& s = _slots[h.slot];
        std::unique_ptr<T> item = std::move(s.item);
        if (++s.generation == 0) s.generation = 1; // 0 stays "no item"
        _free.push_back(h.slot);
        --_live;
        return item;
    }

    size_t Size() const { return _live; }

    // Calls fn(handle, item) for every live item, in slot order.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (std::uint32_t i = 0; i < _slots.size(); ++i)
            if (_slots[i].item) fn(Handle{i, _slots[i].generation}, *_slots[i].item);
    }

private:
    struct Slot {
        std::unique_ptr<T> item;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    size_t _live = 0;
};

} // namespace platform
