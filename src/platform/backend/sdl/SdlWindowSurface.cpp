/*
 * Creates one SDL window with its GL context and turns SDL's event queue into engine calls and
 * queued keys, touches and text. Create either returns a finished surface or undoes what it had
 * set up and fills in the error; the destructor later takes the same things down. PumpEvents
 * drains the queue. Changes of focus and visibility pass through SetAway and UpdateFocus, which
 * compare with the last state, so that repeated or overlapping window events do not reach the
 * engine twice.
 */
#include "platform/backend/sdl/SdlWindowSurface.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/input/FingerInput.h"
#include "platform/input/TextInput.h"
#include "platform/render/Screen.h"

#include <SDL.h>
#include <GLES3/gl3.h>

namespace platform {

namespace {
SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

// Digits, letters and function keys are mapped by offset, so KeyCode must keep each run contiguous
// and in SDL's order: SDLK_c - SDLK_a is 2, which gives KeyCode::A + 2. Keys outside these ranges,
// the keypad digits among them, give None, and PumpEvents then queues no key.
KeyCode ToKey(SDL_Keycode k) {
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return KeyCode::Escape;
    if (k == SDLK_SPACE) return KeyCode::Space;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return KeyCode::Return;
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

SDL_GLContext TryContext(SDL_Window* window, bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    return SDL_GL_CreateContext(window);
}
} // namespace

std::unique_ptr<SdlWindowSurface> SdlWindowSurface::Create(const WindowOptions& options, std::string& error) {
    // Mouse clicks arrive as touches and real touches make no fake mouse events, so input has
    // a single finger path.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    // GLES entry points are resolved through EGL-created contexts most reliably.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Depth and double buffering belong to the window's pixel format, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    bool gles = true;
    SDL_GLContext ctx = TryContext(window, true);
    if (!ctx) {
        gles = false;
        ctx = TryContext(window, false);
    }
    // Both tries failed. The message holds the second try's reason, read before the clean-up calls
    // can replace it.
    if (!ctx) {
        error = std::string("GL context (GLES 3.0 or GL 3.3 core): ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The swap interval and the glGetString calls below act on the current context, so this has to
    // come first.
    SDL_GL_MakeCurrent(window, ctx);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    // From here the surface owns the window, the context and the subsystems, and its destructor
    // releases them. The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SdlWindowSurface> s(new SdlWindowSurface);
    s->_window = window;
    s->_context = ctx;
    s->_gles = gles;
    float ddpi = 0;
    // _dpi keeps its default of 96 when SDL fails or reports 0.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) s->_dpi = ddpi;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    s->_description = std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
    Application::SetClipboardBackend(
        [] {
            // SDL hands over a buffer that must go back through SDL_free, so it is copied first;
            // null becomes an empty string.
            char* text = SDL_GetClipboardText();
            std::string out = text ? text : "";
            SDL_free(text);
            return out;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    return s;
}

// The clipboard functions call SDL, so they are unplugged before it shuts down. The context goes
// before its window, and the last call balances the SDL_InitSubSystem in Create.
SdlWindowSurface::~SdlWindowSurface() {
    Application::SetClipboardBackend(nullptr, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(Win(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Pixels of the drawable, not window units: at a display scale of 2, a window 800 units wide gives
// 1600. Screen::SetSize and the finger positions use this same measure.
int SdlWindowSurface::Width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Win(_window), &w, &h);
    return w;
}

int SdlWindowSurface::Height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Win(_window), &w, &h);
    return h;
}

void SdlWindowSurface::PumpEvents(Engine& engine) {
    // The platform keyboard (on-screen on phones) is on only while a text field has focus.
    if (TextInput::Wanted() != bool(SDL_IsTextInputActive())) {
        if (TextInput::Wanted()) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: engine.RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Fingers still down may not send their up event once the app is away, so they are
            // cancelled before the pause is queued.
            FingerInput::QueueCancelAll();
            SetAway(engine, _background, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetAway(engine, _background, false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _inputFocus = true;
                UpdateFocus(engine);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                FingerInput::QueueCancelAll();
                _inputFocus = false;
                UpdateFocus(engine);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                SetAway(engine, _minimized, true);
                break;
            // A hidden window (a browser tab in the background, a window unmapped) is as away
            // as a minimised one.
            case SDL_WINDOWEVENT_HIDDEN:
                FingerInput::QueueCancelAll();
                SetAway(engine, _hidden, true);
                break;
            case SDL_WINDOWEVENT_SHOWN:
                SetAway(engine, _hidden, false);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // Clears only the minimised flag. If the window is still hidden or in the
                // background, Away() stays true and the pause holds.
                SetAway(engine, _minimized, false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: Screen::SetSize(Width(), Height()); break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.type == SDL_KEYDOWN && SDL_IsTextInputActive()) {
                // Editing keys repeat while held, like in any text field.
                if (e.key.keysym.sym == SDLK_BACKSPACE) TextInput::QueueBackspace();
                // Return also goes on to Input as a key below, while Backspace has no KeyCode here
                // and reaches only the text field.
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) TextInput::QueueSubmit();
            }
            // This check must stay below the editing keys: held keys repeat for the text field,
            // but Input gets one down per press.
            if (e.key.repeat) break;
            KeyCode k = ToKey(e.key.keysym.sym);
            if (k != KeyCode::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT: TextInput::QueueText(std::string(e.text.text)); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool mouse = e.tfinger.touchId == SDL_MOUSE_TOUCHID;
            // Mouse touches get one fixed id, so down, moves and up are matched as one finger.
            std::int64_t id = mouse ? FingerInput::MOUSE_ID : std::int64_t(e.tfinger.fingerId);
            // SDL gives 0..1 from the top left; our screen starts at the bottom left.
            Vector2 p(e.tfinger.x * float(Width()), (1.0f - e.tfinger.y) * float(Height()));
            // With a height of 1080, a touch at y = 0.25 has become 0.75 * 1080 = 810 from the
            // bottom.
            if (e.type == SDL_FINGERDOWN) FingerInput::QueueDown(id, p);
            else if (e.type == SDL_FINGERUP) FingerInput::QueueUp(id, p);
            else FingerInput::QueueMove(id, p);
            break;
        }
        default: break;
        }
    }
}

// Minimised, hidden and sent to the background are one state to the game: it is paused while
// any of them holds, and has no focus then. The engine hears of each change once, in a phone's
// order: focus goes before the pause, and comes back after it.
void SdlWindowSurface::SetAway(Engine& engine, bool& reason, bool value) {
    // `reason` refers to one of the three flags Away() combines, so the old state must be read
    // before the assignment. If the window is minimised and then hidden, the second call finds
    // Away() true both times and queues nothing; the pause ends only once both flags are cleared.
    const bool wasAway = Away();
    reason = value;
    if (Away() == wasAway) return;
    if (Away()) {
        UpdateFocus(engine);
        engine.QueuePause(true);
    } else {
        engine.QueuePause(false);
        UpdateFocus(engine);
    }
}

void SdlWindowSurface::UpdateFocus(Engine& engine) {
    // _focused is what the engine was last told, _inputFocus what SDL last said. Coming back from
    // away without input focus therefore reports nothing until FOCUS_GAINED arrives.
    const bool focused = _inputFocus && !Away();
    if (focused == _focused) return;
    _focused = focused;
    engine.QueueFocus(focused);
}

void SdlWindowSurface::Present() { SDL_GL_SwapWindow(Win(_window)); }

std::unique_ptr<GraphicsSurface> CreateSdlWindow(const WindowOptions& options, std::string& error) {
    return SdlWindowSurface::Create(options, error);
}

} // namespace platform
