// Type-keyed event bus: one process-wide handler list per event type, raised synchronously.
// Main thread only. Same rules as Event for handlers that add or remove during a Trigger.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/Event.h"

namespace platform {

// Subscribers key their handlers by themselves so they can leave in OnDisable or OnDestroy:
//     EventBus<GameplayEvents>::Add(this, [this](const GameplayEvents& e) { ... });
//     EventBus<GameplayEvents>::Remove(this);
template <class T> class EventBus {
public:
    using Handler = std::function<void(const T&)>;

    static int Add(const void* key, Handler handler) { return Handlers().Add(key, std::move(handler)); }
    static void Remove(const void* key) { Handlers().Remove(key); }
    static void Remove(int id) { Handlers().Remove(id); }
    // In registration order, before returning.
    static void Trigger(const T& ev) { Handlers().Invoke(ev); }
    static void Clear() { Handlers().Clear(); }
    static int Count() { return Handlers().Count(); }

private:
    static Event<const T&>& Handlers() {
        static Event<const T&> handlers;
        return handlers;
    }
};

} // namespace platform
