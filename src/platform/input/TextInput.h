// Typed text for the focused text field: UTF-8 text, backspace and submit from the window
// backend (SDL text input) or the test harness. Queue from any thread; the queue becomes this
// frame's input at the start of the next frame. Main thread reads.
#pragma once

#include <string>

namespace platform {

class TextInput {
public:
    static void QueueText(std::string utf8);
    static void QueueBackspace();
    static void QueueSubmit(); // Return / Done on the on-screen keyboard

    // What arrived for this frame.
    static const std::string& FrameText();
    static int FrameBackspaces();
    static bool FrameSubmitted();

    // A text field has focus: the backend turns the platform's text input (and the on-screen
    // keyboard) on while this holds.
    static bool Wanted();
    static void SetWanted(bool wanted);

    static void BeginFrame();
    static void Reset();
};

} // namespace platform
