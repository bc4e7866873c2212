/*
 * Connects the game to the browser page it runs in, mostly through small scripts run in the page.
 * Startup takes a lock, loads /data from IndexedDB and only then calls the exported
 * RagdollWebStart; later saves go back through SyncSaves, which the preference store wrapper calls
 * after each successful Apply. The flags that keep write-backs from overlapping live on the page's
 * Module object, not in C++. The remaining functions read the page's size, insets and URL, notify
 * optional page hooks, and start or stop the frame loop.
 */
#include "platform/backend/web/WebPage.h"

#include "platform/render/Rect.h"
#include "platform/render/Screen.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

namespace platform::web {

// Returns before the saves are loaded: the lock and the load both answer later through callbacks,
// so code that needs /data belongs in RagdollWebStart or after it.
void StartWhenSavesAreLoaded() {
    EM_ASM({
        var start = function() {
            FS.mkdir('/data');
            FS.mount(IDBFS, {}, '/data');
            // true copies from IndexedDB into the in-memory folder; SyncSaves passes false for the
            // other direction.
            FS.syncfs(
                true, function(err) {
                    if (err) console.error('ragdoll: reading the saves from IndexedDB failed: ' + err);
                    // Runs after a failed load too, so the game then starts with whatever /data
                    // holds.
                    Module.ccall('RagdollWebStart', null, [], []);
                });
        };
        if (!navigator.locks) {
            start();
            return;
        }
        navigator.locks.request(
            'ragdoll-saves', {ifAvailable : true}, function(lock) {
                // With ifAvailable the browser passes a null lock at once instead of queueing
                // until the other tab closes.
                if (!lock) {
                    console.error('ragdoll: the game is open in another tab');
                    document.body.dataset.openElsewhere = '1';
                    var note = document.createElement('div');
                    note.id = 'open-elsewhere';
                    note.textContent = 'The game is open in another tab. Close it there to play here.';
                    note.style.cssText =
                        'position:fixed;inset:0;display:flex;align-items:center;justify-content:center;' +
                        'padding:2em;text-align:center;font:20px sans-serif;background:#fff;color:#333';
                    document.body.appendChild(note);
                    return;
                }
                start();
                // Held for as long as the page lives.
                return new Promise(function(){});
            });
    });
}

// Keeps to one write-back at a time. If two more calls arrive during a run, both only set
// ragdollSyncAgain; one further run covers them, and savesSynced rises by 1 for all three calls.
void SyncSaves() {
    EM_ASM({
        if (Module.ragdollSyncing) {
            Module.ragdollSyncAgain = true;
            return;
        }
        Module.ragdollSyncing = true;
        var run = function() {
            FS.syncfs(
                false, function(err) {
                    if (err) console.error('ragdoll: saving to IndexedDB failed: ' + err);
                    if (Module.ragdollSyncAgain) {
                        // Cleared before the rerun, so a request made during that run asks for yet
                        // another.
                        Module.ragdollSyncAgain = false;
                        run();
                        return;
                    }
                    Module.ragdollSyncing = false;
                    if (!err) {
                        var n = Number(document.body.dataset.savesSynced || 0) + 1;
                        document.body.dataset.savesSynced = String(n);
                    }
                });
        };
        run();
    });
}

namespace {

// Forwards to the store it owns, which must not be null, and adds a write-back after successful
// changes.
class SyncedStore final : public PreferenceStore {
public:
    explicit SyncedStore(std::unique_ptr<PreferenceStore> inner) : _inner(std::move(inner)) {}
    const std::filesystem::path& File() const override { return _inner->File(); }
    bool LoadAll(PrefMap& values, std::string* error) override { return _inner->LoadAll(values, error); }
    bool Apply(const PrefBatch& batch, std::string* error) override {
        if (!_inner->Apply(batch, error)) return false;
        // The write-back finishes later, so true means the inner store took the batch, not that
        // IndexedDB has it.
        SyncSaves();
        return true;
    }

private:
    std::unique_ptr<PreferenceStore> _inner;
};

// The page URL's ?quality= value, malloc'd; empty when absent.
EM_JS(char*, RagdollQualityParam, (), {
    var text = new URLSearchParams(window.location.search).get('quality') || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

} // namespace

std::unique_ptr<PreferenceStore> SyncedPreferenceStore(std::unique_ptr<PreferenceStore> inner) {
    return std::make_unique<SyncedStore>(std::move(inner));
}

// In CSS pixels, unlike the drawable pixels of the safe area.
int PageWidth() {
    return EM_ASM_INT({ return window.innerWidth; });
}

int PageHeight() {
    return EM_ASM_INT({ return window.innerHeight; });
}

// Origin bottom-left, as the screen's.
void UpdateSafeArea() {
    double ratio = emscripten_get_device_pixel_ratio();
    int top = EM_ASM_INT({ return Module.ragdollInset ? Module.ragdollInset('top') : 0; });
    int bottom = EM_ASM_INT({ return Module.ragdollInset ? Module.ragdollInset('bottom') : 0; });
    int left = EM_ASM_INT({ return Module.ragdollInset ? Module.ragdollInset('left') : 0; });
    int right = EM_ASM_INT({ return Module.ragdollInset ? Module.ragdollInset('right') : 0; });
    if (top == 0 && bottom == 0 && left == 0 && right == 0) {
        Screen::ClearSafeArea();
        return;
    }
    // With ratio 2, an 800 x 1600 screen and insets of 40 at the top and 20 at the bottom, the
    // area is Rect(0, 40, 800, 1480).
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float l = static_cast<float>(left * ratio), r = static_cast<float>(right * ratio);
    const float t = static_cast<float>(top * ratio), b = static_cast<float>(bottom * ratio);
    Screen::SetSafeArea(Rect(l, b, w - l - r, h - t - b));
}

std::string QualityParam() {
    char* query = RagdollQualityParam();
    std::string name = query ? query : "";
    // The script allocated this with _malloc, so it is freed here once copied.
    free(query);
    return name;
}

// Each call adds another listener, so call it once.
void ListenForPageHide() {
    EM_ASM({
        window.addEventListener(
            'pagehide', function() { Module.ccall('RagdollWebPageHide', null, [], []); });
    });
}

void TellFirstFrame() {
    EM_ASM({
        if (Module.ragdollFirstFrame) Module.ragdollFirstFrame();
    });
}

void TellLevelShown() {
    EM_ASM({
        if (Module.ragdollLevelShown) Module.ragdollLevelShown();
    });
}

// Queues a made-up window event, so the code that handles SDL's own shown and hidden events sees
// this one too. SDL copies the event; without a current GL window the id stays 0.
void PostWindowShown(bool shown) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = shown ? SDL_WINDOWEVENT_SHOWN : SDL_WINDOWEVENT_HIDDEN;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
}

// The first 0 paces frames by the browser's animation frames. The second makes this call return,
// so whatever frame uses must outlive the caller's locals.
void RunMainLoop(void (*frame)()) {
    emscripten_set_main_loop(frame, 0, 0);
}

void StopMainLoop() {
    emscripten_cancel_main_loop();
}

} // namespace platform::web
