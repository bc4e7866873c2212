// A full-screen loading overlay over whatever is on screen, outside the screen stack. Overlays
// are templates by resource path, made once, kept across loads and reused. State lives for one
// engine run. Main thread only.
#pragma once

#include "Tessarine/LoadingUtils/ILoadingScreen.h"

#include <string>

namespace Tessarine::Utils {

class LoadingAnywhere {
public:
    using Callback = std::function<void()>;
    static constexpr const char* DEFAULT_PATH = "LoadingScreen";

    // Makes and caches the overlay of `path`; false (logged) when there is no such template.
    static bool Init(const std::string& path = DEFAULT_PATH);
    // onShown runs once it is up (also when it could not be made, so the caller goes on).
    static void Show(const std::string& path = DEFAULT_PATH, Callback onShown = {});
    // An empty path hides the overlay shown last. Loading() is false at once, even while the
    // overlay waits out its minimum time.
    static void Hide(const std::string& path = {}, Callback onHide = {});
    static ILoadingScreen* GetCachedLoadingScreen(const std::string& path);

    // Seconds an overlay stays up at least, unless it has its own minimum.
    static float MinimumLoadTime();
    static void SetMinimumLoadTime(float seconds);
    static bool Loading();

    // A new engine: the cache and the current overlay start over.
    static void ResetRunState();
};

} // namespace Tessarine::Utils
