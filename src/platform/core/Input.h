// Keys as the game reads them: held, pressed this frame, released this frame. Platform
// backends and the test harness feed key events; they apply at the start of the next frame.
// Main thread only.
#pragma once

namespace platform {

enum class KeyCode {
    None = 0,
    Escape = 27, // the device's back key
    Space = 32,
    Return = 13,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();

    static void QueueKey(KeyCode key, bool down);
    // Engine: applies queued events at the start of a frame; clears the per-frame edges.
    static void BeginFrame();
    static void Reset();
};

} // namespace platform
