// Multicast callback list for notifications; the owner raises it, anyone may subscribe.
// Main thread only. Handlers may add, remove, clear or re-raise during Invoke.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace platform {

// During an Invoke (nested Invokes included):
// | change made by a handler | effect on the Invoke in progress                |
// |--------------------------|-------------------------------------------------|
// | Add                      | not called in it; called from the next Invoke   |
// | Remove / Clear           | a handler not reached yet is no longer called   |
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the connection id for Remove(int); ids start at 1 and are never reused. An empty
    // handler is refused and gets 0.
    int Add(Handler handler) { return Add(nullptr, std::move(handler)); }
    // Keyed by its subscriber (usually `this`) so it can unsubscribe all of its handlers at once.
    int Add(const void* key, Handler handler) {
        if (!handler) return 0;
        const int id = _nextId++;
        _handlers.push_back({id, key, std::move(handler), true});
        ++_count;
        return id;
    }

    void Remove(int id) {
        for (auto& h : _handlers)
            if (h.alive && h.id == id) Kill(h);
        Compact();
    }
    // Every handler added with this key; a null key matches nothing.
    void Remove(const void* key) {
        if (!key) return;
        for (auto& h : _handlers)
            if (h.alive && h.key == key) Kill(h);
        Compact();
    }
    void Clear() {
        for (auto& h : _handlers)
            if (h.alive) Kill(h);
        Compact();
    }

    int Count() const { return _count; }

    // In registration order.
    void Invoke(Args... args) {
        // Handlers join the back of a deque and the dead are only swept once no Invoke is
        // running, so the handler being called never moves.
        const size_t end = _handlers.size();
        ++_depth;
        struct Leave {
            Event* event;
            ~Leave() {
                --event->_depth;
                event->Compact();
            }
        } leave{this};
        for (size_t i = 0; i < end; ++i)
            if (_handlers[i].alive) _handlers[i].fn(args...);
    }

private:
    struct Entry {
        int id;
        const void* key;
        Handler fn;
        bool alive;
    };

    void Kill(Entry& h) {
        h.alive = false;
        --_count;
        _dirty = true;
    }
    void Compact() {
        if (_depth > 0 || !_dirty) return;
        std::erase_if(_handlers, [](const Entry& h) { return !h.alive; });
        _dirty = false;
    }

    std::deque<Entry> _handlers;
    int _nextId = 1;
    int _count = 0; // live handlers
    int _depth = 0; // Invokes in progress, nested ones included
    bool _dirty = false;
};

} // namespace platform
