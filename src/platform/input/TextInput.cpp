/*
 * Gathers typed text, backspaces and submits from the backend, then publishes them as one frame's
 * input. The Queue functions write the queued fields under the mutex, and BeginFrame moves these
 * into the frame fields that the getters return. Input arriving after BeginFrame waits for the
 * next one.
 */
#include "platform/input/TextInput.h"

#include <mutex>

namespace platform {

namespace {
// Text and backspaces are kept apart, so their relative order is not recorded: "ab", a backspace
// and "c" become "abc" with a count of 1.
struct State {
    std::mutex mutex; // queued from the backend's thread
    std::string queuedText;
    int queuedBackspaces = 0;
    bool queuedSubmit = false;
    std::string frameText;
    int frameBackspaces = 0;
    bool frameSubmitted = false;
    bool wanted = false;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void TextInput::QueueText(std::string utf8) {
    std::lock_guard lock(S().mutex);
    S().queuedText += utf8;
}

void TextInput::QueueBackspace() {
    std::lock_guard lock(S().mutex);
    ++S().queuedBackspaces;
}

void TextInput::QueueSubmit() {
    std::lock_guard lock(S().mutex);
    // A flag, not a count: several submits before one frame act as one.
    S().queuedSubmit = true;
}

// Read without the lock because the Queue functions never touch the frame fields. The reference
// stays valid, but its content changes at the next BeginFrame.
const std::string& TextInput::FrameText() { return S().frameText; }
int TextInput::FrameBackspaces() { return S().frameBackspaces; }
bool TextInput::FrameSubmitted() { return S().frameSubmitted; }
bool TextInput::Wanted() { return S().wanted; }
void TextInput::SetWanted(bool wanted) { S().wanted = wanted; }

void TextInput::BeginFrame() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.frameText.clear();
    // Clearing first means the swap leaves an empty queue behind.
    s.frameText.swap(s.queuedText);
    s.frameBackspaces = s.queuedBackspaces;
    s.frameSubmitted = s.queuedSubmit;
    s.queuedBackspaces = 0;
    s.queuedSubmit = false;
}

void TextInput::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.queuedText.clear();
    s.frameText.clear();
    s.queuedBackspaces = s.frameBackspaces = 0;
    s.queuedSubmit = s.frameSubmitted = false;
    s.wanted = false;
}

} // namespace platform
