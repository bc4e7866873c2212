/*
 * Turns the raw event queue into finger state and raises down, update and up events from it.
 * BeginFrame first rolls the positions over, then applies the queue, raising downs as it meets
 * them, then raises updates and finally the ups. A lift is therefore only marked while the queue
 * is read, and RaiseLifted removes the finger later. The state is one static set shared by the
 * whole process, and it outlives an engine unless Reset is called.
 */
#include "platform/input/Fingers.h"

#include "platform/input/FingerInput.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {
struct State {
    Event<const Finger&> down, update, up;
    // The four vectors are parallel: slot i describes the same finger in each, so additions and
    // removals must touch them together.
    std::vector<Finger> fingers;     // touching, in the order they went down
    std::vector<std::int64_t> ids;   // backend id of each finger
    std::vector<bool> lifted;        // Up arrived this frame; raised after the updates
    std::vector<bool> cancelled;     // lifted by CancelAll / LiftAll
    std::function<bool(Vector2)> guiTest;
};
State& S() {
    static State s;
    return s;
}

// Skips lifted fingers, so Up then Down with the same id in one frame starts a new finger instead
// of moving the old one.
int FindLive(std::int64_t id) {
    auto& s = S();
    for (size_t i = 0; i < s.ids.size(); ++i)
        if (s.ids[i] == id && !s.lifted[i]) return static_cast<int>(i);
    return -1;
}

// Indices of fingers lifted this frame stay taken until their Up is raised, so two fingers
// never share an index within one frame.
int LowestFreeIndex() {
    auto& s = S();
    // Ends after at most one more candidate than there are fingers: with 0 and 2 taken it returns
    // 1.
    for (int candidate = 0;; ++candidate) {
        bool used = false;
        for (auto& f : s.fingers)
            if (!f.IsMouse && f.Index == candidate) used = true;
        if (!used) return candidate;
    }
}

void RemoveAt(size_t i) {
    auto& s = S();
    s.fingers.erase(s.fingers.begin() + static_cast<std::ptrdiff_t>(i));
    s.ids.erase(s.ids.begin() + static_cast<std::ptrdiff_t>(i));
    s.lifted.erase(s.lifted.begin() + static_cast<std::ptrdiff_t>(i));
    s.cancelled.erase(s.cancelled.begin() + static_cast<std::ptrdiff_t>(i));
}

// Raises Up for every lifted finger and forgets it. Handlers get a copy: they may change the set.
void RaiseLifted() {
    auto& s = S();
    for (size_t i = 0; i < s.fingers.size();) {
        if (!s.lifted[i]) {
            ++i;
            continue;
        }
        Finger copy = s.fingers[i];
        copy.Up = true;
        copy.Cancelled = s.cancelled[i];
        // Removed before the event, so a handler no longer finds the finger in Active(). The next
        // finger slides into slot i, which is why i is not advanced here.
        RemoveAt(i);
        s.up.Invoke(copy);
    }
}
} // namespace

Event<const Finger&>& Fingers::OnFingerDown() { return S().down; }
Event<const Finger&>& Fingers::OnFingerUpdate() { return S().update; }
Event<const Finger&>& Fingers::OnFingerUp() { return S().up; }
const std::vector<Finger>& Fingers::Active() { return S().fingers; }

const Finger* Fingers::Find(int index) {
    // The mouse is found with -1. The pointer refers into the vector, so adding or removing
    // fingers can invalidate it.
    for (auto& f : S().fingers)
        if (f.Index == index) return &f;
    return nullptr;
}

bool Fingers::IsOverGui(Vector2 p) { return S().guiTest ? S().guiTest(p) : false; }
void Fingers::SetGuiTest(std::function<bool(Vector2)> test) { S().guiTest = std::move(test); }

void Fingers::BeginFrame(float seconds) {
    auto& s = S();
    // Must run before the queue is applied: several moves in one frame then add up in
    // ScreenDelta(), and a new finger starts with Age 0.
    for (auto& f : s.fingers) {
        f.LastScreenPosition = f.ScreenPosition;
        f.Down = false;
        f.Age += seconds;
    }
    // The batch is taken once, so events a handler queues apply next frame.
    for (auto& e : FingerInput::Take()) {
        int i = e.kind == FingerInput::Kind::CancelAll ? -1 : FindLive(e.id);
        switch (e.kind) {
        case FingerInput::Kind::Down: {
            if (i >= 0) {
                if (e.position) s.fingers[size_t(i)].ScreenPosition = *e.position;
                break;
            }
            Finger f;
            f.IsMouse = e.id == FingerInput::MOUSE_ID;
            f.Index = f.IsMouse ? -1 : LowestFreeIndex();
            f.ScreenPosition = f.StartScreenPosition = f.LastScreenPosition = e.position.value_or(Vector2{});
            f.StartedOverGui = IsOverGui(f.ScreenPosition);
            f.Down = true;
            // Stored before the event is raised, so a down handler already sees the finger in
            // Active().
            s.fingers.push_back(f);
            s.ids.push_back(e.id);
            s.lifted.push_back(false);
            s.cancelled.push_back(false);
            s.down.Invoke(Finger(f));
            break;
        }
        case FingerInput::Kind::Move:
            if (i >= 0 && e.position) s.fingers[size_t(i)].ScreenPosition = *e.position;
            break;
        case FingerInput::Kind::Up:
            if (i < 0) break;
            if (e.position) s.fingers[size_t(i)].ScreenPosition = *e.position;
            s.lifted[size_t(i)] = true;
            break;
        case FingerInput::Kind::CancelAll:
            // Fingers with an Up earlier in the queue are left alone, so they still count as
            // lifted by the player.
            for (size_t k = 0; k < s.lifted.size(); ++k)
                if (!s.lifted[k]) s.lifted[k] = s.cancelled[k] = true;
            break;
        }
    }
    // A handler may lift or add fingers; re-check bounds each step.
    for (size_t i = 0; i < s.fingers.size(); ++i) {
        if (s.lifted[i]) continue;
        // The handler gets a copy because a change to the vector would leave a reference dangling.
        Finger copy = s.fingers[i];
        s.update.Invoke(copy);
    }
    RaiseLifted();
}

// Raises the ups immediately, at each finger's last position, without waiting for a frame. Events
// still in FingerInput's queue stay there.
void Fingers::LiftAll() {
    auto& s = S();
    for (size_t k = 0; k < s.lifted.size(); ++k)
        if (!s.lifted[k]) s.lifted[k] = s.cancelled[k] = true;
    RaiseLifted();
}

// The installed GUI test is kept; fingers, handlers and queued events go.
void Fingers::Reset() {
    auto& s = S();
    s.fingers.clear();
    s.ids.clear();
    s.lifted.clear();
    s.cancelled.clear();
    s.down.Clear();
    s.update.Clear();
    s.up.Clear();
    FingerInput::Clear();
}

} // namespace platform
