// The game in a browser page: the same start as the desktop program's, then the main loop
// handed to the browser (one frame per animation frame). Saves live in /data, an IndexedDB-backed
// folder loaded before the game starts and written back after every save and on `pagehide`;
// when a write-back completes the page's <body data-saves-synced> counts it.
#include "Tessarine/Utils/ErrorLogger.h"

#include "platform/core/AppSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Display.h"
#include "platform/render/Screen.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

using namespace platform;

namespace {

constexpr const char* DATA_DIR = "/data";

std::unique_ptr<Engine> g_engine;

// Writes /data back to IndexedDB; a request while one runs is folded into one more run after it.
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

// The SQLite preferences in /data, written back to IndexedDB after each successful save.
class SyncedPreferenceStore final : public PreferenceStore {
public:
    explicit SyncedPreferenceStore(std::unique_ptr<PreferenceStore> inner) : _inner(std::move(inner)) {}
    const std::filesystem::path& File() const override { return _inner->File(); }
    bool LoadAll(PrefMap& values, std::string* error) override { return _inner->LoadAll(values, error); }
    bool Apply(const PrefBatch& batch, std::string* error) override {
        if (!_inner->Apply(batch, error)) return false;
        SyncSaves();
        return true;
    }

private:
    std::unique_ptr<PreferenceStore> _inner;
};

// The page's safe area (CSS env() insets), in drawable pixels, origin bottom-left.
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
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float l = static_cast<float>(left * ratio), r = static_cast<float>(right * ratio);
    const float t = static_cast<float>(top * ratio), b = static_cast<float>(bottom * ratio);
    Screen::SetSafeArea(Rect(l, b, w - l - r, h - t - b));
}

// Frames the game has run, for the page's own checks that it is alive.
unsigned g_frames = 0;

void Frame() {
    if (!g_engine) return;
    if (g_engine->QuitRequested()) {
        // A page cannot close itself: the game stops and keeps what it saved.
        g_engine->Shutdown();
        PlayerPrefs::Close();
        g_engine.reset();
        emscripten_cancel_main_loop();
        return;
    }
    UpdateSafeArea();
    g_engine->Frame();
    ++g_frames;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE unsigned RagdollWebFrames() {
    return g_frames;
}

extern "C" EMSCRIPTEN_KEEPALIVE void RagdollWebPageHide() {
    if (PlayerPrefs::IsOpen()) PlayerPrefs::Save();
    SyncSaves();
}

extern "C" EMSCRIPTEN_KEEPALIVE void RagdollWebStart() {
    Application::SetPersistentDataPath(DATA_DIR);
    std::string error;
    if (!AppSettings::LoadFile(AppSettings::DefaultFile(), AppSettings::Current(), error))
        Debug::LogError("Settings: " + error);

    // Started before the saves open, so a damaged save moved aside is in the log as well.
    Tessarine::Utils::ErrorLogger::Initialize();
    std::string why;
    auto sqlite = CreateSqlitePreferenceStore(std::filesystem::path(DATA_DIR) / "prefs.db", &why);
    if (sqlite)
        PlayerPrefs::Open(std::make_unique<SyncedPreferenceStore>(std::move(sqlite)));
    else
        Debug::LogError("PlayerPrefs: cannot open the saves (" + why +
                        "); preferences are kept in memory only");

    WindowOptions options;
    options.width = EM_ASM_INT({ return window.innerWidth; });
    options.height = EM_ASM_INT({ return window.innerHeight; });
    if (!Display::OpenWindow(options, &why)) Debug::LogError("No canvas to draw on (" + why + ")");

    g_engine = std::make_unique<Engine>(std::make_unique<MonotonicClock>());
    EM_ASM({
        window.addEventListener(
            'pagehide', function() { Module.ccall('RagdollWebPageHide', null, [], []); });
    });
    if (!SceneManager::LoadScene("Main")) {
        Debug::LogError("Cannot load the first screen");
        return;
    }
    emscripten_set_main_loop(Frame, 0, 0);
}

int main() {
    // One tab plays on the saves: a second one would write over the first one's counters and
    // progress. It says so and starts nothing. The saves are read from IndexedDB before anything
    // opens them.
    EM_ASM({
        var start = function() {
            FS.mkdir('/data');
            FS.mount(IDBFS, {}, '/data');
            FS.syncfs(
                true, function(err) {
                    if (err) console.error('ragdoll: reading the saves from IndexedDB failed: ' + err);
                    Module.ccall('RagdollWebStart', null, [], []);
                });
        };
        if (!navigator.locks) {
            start();
            return;
        }
        navigator.locks.request(
            'ragdoll-saves', {ifAvailable : true}, function(lock) {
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
    return 0;
}
