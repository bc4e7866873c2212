/*
 * Holds started routines and delayed calls in two lists and advances them in two passes: one for
 * frame, time and predicate waits, one for the end of the frame. Start runs a routine to its first
 * wait, BeginWait records that wait in the entry's state, and a later pass resumes the recorded
 * leaf. Stopping only marks entries dead; Reap removes them once no pass is walking the list. An
 * Engine must be current when a routine waits or a delay is added.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace platform {

namespace {
// Raised at the start of each pass and stamped on waits, so a pass can tell waits begun before it
// from those begun during it.
std::uint64_t g_passSerial = 1;

// A component lives only as long as its game object is unmarked and active in the hierarchy, so
// deactivating a parent ends linked routines too.
bool ObjectAlive(Object* o) {
    if (!o || o->IsDestroyMarked()) return false;
    if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject* go = c->GetGameObject();
        return go && !go->IsDestroyMarked() && go->ActiveInHierarchy();
    }
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->ActiveInHierarchy();
    return true;
}
} // namespace

// Logs and returns, so the coroutine goes on to its final suspend as if it had finished, and a
// routine awaiting it resumes.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("Routine threw: ") + e.what());
    } catch (...) {
        Debug::LogException("Routine threw an unknown exception");
    }
}

void detail::BeginWait(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> predicate,
                       std::coroutine_handle<> leaf) {
    auto& t = Engine::Current()->GetTime();
    state.kind = kind;
    // The innermost frame is what gets resumed, not the outer routine that awaits it.
    state.leaf = leaf;
    state.predicate = std::move(predicate);
    state.yieldFrame = t.frameCount;
    state.yieldSerial = g_passSerial;
    switch (kind) {
    case WaitKind::GameTime: state.until = t.time + seconds; break;
    case WaitKind::RealTime:
        // Counted from realStart, the same base RunFramePass compares against.
        state.until = Engine::Current()->GetClock().Now() - t.realStart + seconds;
        break;
    default: state.until = 0; break;
    }
}

// Kept behind a unique_ptr because promises point at its state; the address must hold while the
// list grows.
struct Scheduler::Entry {
    std::uint64_t id = 0;
    Routine routine;
    RoutineState state;
    Ref<Object> link;
    // Tells an entry that never had a link from one whose object is gone, since both links read
    // null.
    bool linked = false;
    bool dead = false;
    // Keeps Reap from destroying a frame that is still executing, as when a routine stops itself.
    bool running = false;
};

struct Scheduler::Delayed {
    int id = 0;
    Ref<Object> link;
    bool linked = false;
    bool realTime = false;
    double due = 0;
    std::function<void()> fn;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

bool Scheduler::LinkAlive(const Ref<Object>& link, bool wasLinked) const {
    return !wasLinked || ObjectAlive(link.Get());
}

RoutineHandle Scheduler::Start(Routine routine, Ref<Object> link) {
    if (!routine.Valid()) return {};
    auto e = std::make_unique<Entry>();
    e->id = _nextId++;
    e->routine = std::move(routine);
    e->linked = static_cast<bool>(link);
    e->link = std::move(link);
    // Must be set before the first resume, because any wait writes through this pointer.
    e->routine.GetHandle().promise().state = &e->state;
    e->state.leaf = e->routine.GetHandle();
    Entry& ref = *e;
    _entries.push_back(std::move(e));
    // Runs synchronously up to its first wait, like any started routine.
    Resume(ref);
    RoutineHandle h{ref.id};
    if (!_inPass) Reap();
    return h;
}

void Scheduler::Resume(Entry& e) {
    if (e.dead || e.state.done) return;
    // Copied first, since the next wait overwrites the state while the frame runs.
    auto leaf = e.state.leaf;
    e.state.kind = WaitKind::None;
    e.running = true;
    leaf.resume();
    e.running = false;
    if (e.routine.GetHandle().done()) e.state.done = true;
}

void Scheduler::Stop(RoutineHandle handle) {
    for (auto& e : _entries)
        if (e->id == handle.id) e->dead = true;
    if (!_inPass) Reap();
}

void Scheduler::StopAllLinkedTo(const Object* link) {
    for (auto& e : _entries)
        if (e->linked && e->link.Get() == link) e->dead = true;
    if (!_inPass) Reap();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : _entries)
        if (e->id == handle.id) return !e->dead && !e->state.done;
    return false;
}

int Scheduler::RunningCount() const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [](auto& e) { return !e->dead && !e->state.done; }));
}

int Scheduler::Delay(Ref<Object> link, double seconds, bool realTime, std::function<void()> fn) {
    auto& t = Engine::Current()->GetTime();
    Delayed d;
    d.id = _nextDelayId++;
    d.linked = static_cast<bool>(link);
    d.link = std::move(link);
    d.realTime = realTime;
    d.due = (realTime ? Engine::Current()->GetClock().Now() - t.realStart : t.time) + seconds;
    d.fn = std::move(fn);
    _delayed.push_back(std::move(d));
    return _delayed.back().id;
}

// Only marks the call; it and whatever it captured are freed at the end of the next frame pass.
void Scheduler::CancelDelay(int id) {
    for (auto& d : _delayed)
        if (d.id == id) d.dead = true;
}

void Scheduler::CancelDelaysLinkedTo(const Object* link) {
    for (auto& d : _delayed)
        if (d.linked && d.link.Get() == link) d.dead = true;
}

void Scheduler::Reap() {
    // Destroying a frame runs destructors of its locals, which may start or stop routines.
    std::vector<std::unique_ptr<Entry>> finished;
    for (auto& e : _entries)
        if (!e->running && (e->dead || e->state.done || !LinkAlive(e->link, e->linked))) finished.push_back(std::move(e));
    // The moved-out slots must go before the frames are destroyed: a destructor that stops a
    // routine walks this list and would hit null entries.
    std::erase_if(_entries, [](auto& e) { return !e; });
    finished.clear();
}

void Scheduler::RunFramePass() {
    Engine* engine = Engine::Current();
    auto& t = engine->GetTime();
    double real = engine->GetClock().Now() - t.realStart;
    ++g_passSerial;
    _inPass = true;
    // Index loop: routines started during the pass join the list and wait for the next pass.
    size_t count = _entries.size();
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
        Entry& e = *_entries[i];
        if (e.dead || e.state.done) continue;
        if (!LinkAlive(e.link, e.linked)) {
            e.dead = true;
            continue;
        }
        auto& s = e.state;
        // A wait begun this frame is not looked at until the next: NextFrame awaited in frame 12
        // resumes in frame 13.
        if (s.kind == WaitKind::EndOfFrame || s.yieldFrame >= t.frameCount) continue;
        bool ready = false;
        switch (s.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: ready = true; break;
        // The small margin absorbs rounding: a wait until 10.5 ends at 10.4999995.
        case WaitKind::GameTime: ready = t.time + 1e-6 >= s.until; break;
        case WaitKind::RealTime: ready = real + 1e-6 >= s.until; break;
        case WaitKind::Until: ready = !s.predicate || s.predicate(); break;
        case WaitKind::EndOfFrame: break;
        }
        if (ready) Resume(e);
    }
    // Delayed calls due now, in order of registration.
    size_t dcount = _delayed.size();
    // Counted after the routines ran, so a zero delay they add fires in this pass, while one added
    // by a delayed call waits for the next.
    for (size_t i = 0; i < dcount && i < _delayed.size(); ++i) {
        if (_delayed[i].dead) continue;
        if (_delayed[i].linked && !ObjectAlive(_delayed[i].link.Get())) {
            _delayed[i].dead = true;
            continue;
        }
        double now = _delayed[i].realTime ? real : t.time;
        if (now + 1e-6 < _delayed[i].due) continue;
        _delayed[i].dead = true;
        // Moved out before the call, because the function may add delays and reallocate the list
        // it was stored in.
        auto fn = std::move(_delayed[i].fn);
        fn();
    }
    std::erase_if(_delayed, [](const Delayed& d) { return d.dead; });
    _inPass = false;
    Reap();
}

void Scheduler::RunEndOfFramePass() {
    std::uint64_t serial = ++g_passSerial;
    _inPass = true;
    size_t count = _entries.size();
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
        Entry& e = *_entries[i];
        if (e.dead || e.state.done || e.state.kind != WaitKind::EndOfFrame) continue;
        if (!LinkAlive(e.link, e.linked)) {
            e.dead = true;
            continue;
        }
        // A routine that awaits EndOfFrame again during this pass carries the current serial:
        // stamped 8 in pass 8, it is skipped and resumes at the next frame's end.
        if (e.state.yieldSerial < serial) Resume(e);
    }
    _inPass = false;
    Reap();
}

void Scheduler::Clear() {
    for (auto& e : _entries) e->dead = true;
    _inPass = false;
    // Emptied before the frames are destroyed, so destructors calling back find no entries.
    // Pending delayed calls are dropped without running.
    auto entries = std::move(_entries);
    entries.clear();
    _delayed.clear();
}

} // namespace platform
