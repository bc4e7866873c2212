/*
 * Keeps one overlay instance per resource path and tracks which was shown last. Show goes through
 * Init, which reuses a live cached overlay or instantiates the template, and then hands over to
 * the overlay's own Show. Hide finds the overlay by path or takes the current one. All of this
 * state sits in the single State behind S().
 */
#include "Tessarine/LoadingUtils/LoadingAnywhere.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

#include <map>

namespace Tessarine::Utils {

namespace {

// The overlay component and its object's handle, so a destroyed overlay is never reached.
struct Cached {
    platform::Ref<platform::GameObject> object;
    ILoadingScreen* screen = nullptr;
    // The raw pointer is valid only while the object lives, so it is given out only after the
    // handle has been checked.
    ILoadingScreen* Get() const { return object ? screen : nullptr; }
};

struct State {
    float minimumLoadTime = 0;
    bool loading = false;
    std::map<std::string, Cached> cachedLoadingScreens;
    Cached currentLoadingScreen;
};

// Built on first use, so it does not depend on the initialisation order of other statics.
State& S() {
    static State s;
    return s;
}

[[maybe_unused]] const bool RESET_EACH_RUN = platform::Engine::OnRunStart(&LoadingAnywhere::ResetRunState);

// Looks on the object itself first, then among its children; the first match wins, or null when
// there is none.
ILoadingScreen* FindScreen(platform::GameObject* go) {
    for (auto& c : go->Components())
        if (auto* s = dynamic_cast<ILoadingScreen*>(c.get())) return s;
    std::vector<platform::Component*> below;
    go->GetComponentsInChildren(below, true);
    for (auto* c : below)
        if (auto* s = dynamic_cast<ILoadingScreen*>(c)) return s;
    return nullptr;
}

} // namespace

// Also puts the minimum load time back to 0.
void LoadingAnywhere::ResetRunState() { S() = State{}; }

float LoadingAnywhere::MinimumLoadTime() { return S().minimumLoadTime; }
void LoadingAnywhere::SetMinimumLoadTime(float seconds) { S().minimumLoadTime = seconds; }
bool LoadingAnywhere::Loading() { return S().loading; }

bool LoadingAnywhere::Init(const std::string& path) {
    auto& cache = S().cachedLoadingScreens;
    // An entry whose overlay was destroyed fails Get(), so a new one is made and replaces it
    // below.
    if (auto it = cache.find(path); it != cache.end() && it->second.Get()) return true;
    platform::GameObject* prefab = platform::Resources::Load(path);
    if (!prefab) {
        platform::Debug::LogError("Loading screen '" + path + "' is not in the resources.");
        return false;
    }
    platform::GameObject* go = platform::Instantiate(prefab);
    ILoadingScreen* screen = go ? FindScreen(go) : nullptr;
    if (!screen) {
        platform::Debug::LogError("Loading screen '" + path + "' has no ILoadingScreen component.");
        if (go) platform::Destroy(go);
        return false;
    }
    cache[path] = Cached{go, screen};
    // Stays inactive until shown; this class does not activate it again, which leaves that to the
    // overlay's Show.
    go->SetActive(false);
    platform::DontDestroyOnLoad(go);
    return true;
}

void LoadingAnywhere::Show(const std::string& path, Callback onShown) {
    if (!Init(path)) {
        if (onShown) onShown();
        return;
    }
    State& s = S();
    s.currentLoadingScreen = s.cachedLoadingScreens[path];
    // `screen` is used without Get() because Init has just returned true, which means a live entry
    // exists for the path.
    s.currentLoadingScreen.screen->Show(std::move(onShown));
    s.loading = true;
}

// onHide is passed to a live overlay, or run here when there is none, so the caller goes on either
// way. An unknown path only warns and still clears the state below.
void LoadingAnywhere::Hide(const std::string& path, Callback onHide) {
    State& s = S();
    ILoadingScreen* screen = nullptr;
    if (!path.empty()) {
        auto it = s.cachedLoadingScreens.find(path);
        if (it != s.cachedLoadingScreens.end()) screen = it->second.Get();
        if (!screen)
            platform::Debug::LogWarning("cachedLoadingScreens does not contain key '" + path +
                                        "'. Check if the loading screen has been initialized.");
    } else {
        screen = s.currentLoadingScreen.Get();
        if (!screen) {
            platform::Debug::LogWarning("Hide failed. No loading screen is showing.");
            if (onHide) onHide();
            return;
        }
    }
    if (screen) screen->Hide(std::move(onHide));
    else if (onHide) onHide();
    // Drops only the current reference; the cached entry stays, ready for the next Show.
    s.currentLoadingScreen = {};
    s.loading = false;
}

// Uses find, since operator[] would insert an empty entry. Null means never made or since
// destroyed.
ILoadingScreen* LoadingAnywhere::GetCachedLoadingScreen(const std::string& path) {
    auto& cache = S().cachedLoadingScreens;
    auto it = cache.find(path);
    return it == cache.end() ? nullptr : it->second.Get();
}

} // namespace Tessarine::Utils
