// The game in a browser page: the same start as the desktop program's, then the main loop handed
// to the browser. Saves live in the page's IndexedDB-backed folder, loaded before the game starts
// and written back after every save and on `pagehide`.
#include "app/Startup.h"

#include "platform/backend/web/WebPage.h"
#include "platform/core/AppSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"

#include <filesystem>
#include <memory>
#include <string>

// The page calls these by name; kept and exported however little the program itself calls them.
#define RAGDOLL_WEB_EXPORT extern "C" __attribute__((used))

using namespace platform;

namespace {

std::unique_ptr<Engine> g_engine;

// Frames the game has run, for the page's own checks that it is alive.
unsigned g_frames = 0;
bool g_levelShown = false;

void TellPage() {
    if (g_frames == 1) web::TellFirstFrame();
    if (g_levelShown) return;
    const Scene* scene = SceneManager::GetActiveScene();
    if (!scene || scene->Name() != "GamePlay") return;
    g_levelShown = true;
    web::TellLevelShown();
}

void Frame() {
    if (!g_engine) return;
    if (g_engine->QuitRequested()) {
        // A page cannot close itself: the game stops and keeps what it saved.
        g_engine->Shutdown();
        PlayerPrefs::Close();
        g_engine.reset();
        web::StopMainLoop();
        return;
    }
    web::UpdateSafeArea();
    g_engine->Frame();
    ++g_frames;
    TellPage();
}

// ?quality=NAME in the page's URL fixes the render tier, as the settings key does; without
// either the game adapts to the device.
void ChooseQuality(RenderQuality& quality) {
    std::string name = web::QualityParam();
    if (name.empty()) name = AppSettings::Current().renderQuality;
    auto tier = RenderQuality::Parse(name);
    if (!name.empty() && !tier)
        Debug::LogError("quality: expected " + std::string(RenderQuality::Names()) + ", got '" + name + "'");
    quality.Configure(tier, true);
}

} // namespace

RAGDOLL_WEB_EXPORT unsigned RagdollWebFrames() {
    return g_frames;
}

// The render quality tier drawn now, for the page's own checks.
RAGDOLL_WEB_EXPORT const char* RagdollWebQuality() {
    auto* render = g_engine ? g_engine->GetSystem<RenderSystem>() : nullptr;
    return render ? RenderQuality::Name(render->Quality().Tier()) : "";
}

// The page hidden or shown again (`visibilitychange`, `pagehide`, `pageshow`), as a phone app sent
// to the background and brought back. It reaches the game as the window's own hide and show, so
// the window's pause and focus follow from one place whichever of the page's events comes first.
// A hidden page draws no more frames, so the frames that deliver the news run here: the first
// pauses the game, the second its sound.
RAGDOLL_WEB_EXPORT void RagdollWebSetHidden(int hidden) {
    if (!g_engine) return;
    web::PostWindowShown(!hidden);
    if (!hidden) return;
    Frame();
    Frame();
}

RAGDOLL_WEB_EXPORT void RagdollWebPageHide() {
    if (PlayerPrefs::IsOpen()) PlayerPrefs::Save();
    web::SyncSaves();
}

// Called by the page once the saves are loaded.
RAGDOLL_WEB_EXPORT void RagdollWebStart() {
    app::StartupSteps steps;
    steps.settings = [](int&) {
        Application::SetPersistentDataPath(web::DATA_DIR);
        std::string error;
        if (!AppSettings::LoadFile(AppSettings::DefaultFile(), AppSettings::Current(), error))
            Debug::LogError("Settings: " + error);
        return true;
    };
    steps.preferences = [](int&) {
        std::string why;
        auto sqlite = CreateSqlitePreferenceStore(std::filesystem::path(web::DATA_DIR) / "prefs.db", &why);
        if (sqlite)
            PlayerPrefs::Open(web::SyncedPreferenceStore(std::move(sqlite)));
        else
            Debug::LogError("PlayerPrefs: cannot open the saves (" + why +
                            "); preferences are kept in memory only");
        return true;
    };
    steps.window = [](int&) {
        WindowOptions options;
        options.width = web::PageWidth();
        options.height = web::PageHeight();
        std::string why;
        if (!Display::OpenWindow(options, &why)) Debug::LogError("No canvas to draw on (" + why + ")");
        return true;
    };
    steps.quality = ChooseQuality;
    steps.firstSceneError = "Cannot load the first screen";
    web::ListenForPageHide();
    int status = 0;
    g_engine = app::Start(steps, status);
    if (g_engine) web::RunMainLoop(Frame);
}

int main() {
    web::StartWhenSavesAreLoaded();
    return 0;
}
