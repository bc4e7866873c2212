// Haptics in the browser: the page's vibration call (navigator.vibrate) plays each preset's
// pulses as on/off times. Supports: phones whose browser has it, once the player has touched
// the page. Does not: strength (the call has none), desktops and browsers without the call,
// where Play answers false and the preset is logged as with no device.
#include "platform/kit/Haptics.h"

#include <emscripten.h>

#include <memory>

namespace platform {

namespace {

class BrowserVibration final : public Haptics::Backend {
public:
    const char* Name() const override { return "navigator.vibrate"; }

    bool Play(HapticPreset, const Haptics::Pattern& pattern) override {
        int times[6] = {};
        int n = 0;
        for (int i = 0; i < pattern.count && i < 3; ++i) {
            times[n++] = pattern.pulses[i].milliseconds;
            if (i + 1 < pattern.count) times[n++] = pattern.pulses[i].pauseMs;
        }
        // False where there is no call, or the browser refused (no touch on the page yet).
        return EM_ASM_INT(
                   {
                       if (typeof navigator == 'undefined' || typeof navigator.vibrate != 'function')
                           return 0;
                       var times = [];
                       for (var i = 0; i < $1; ++i)
                           times.push(HEAP32[($0 >> 2) + i]);
                       try {
                           return navigator.vibrate(times) ? 1 : 0;
                       } catch (e) {
                           return 0;
                       }
                   },
                   times, n) != 0;
    }
};

// Installed with the web build itself: the game's sound code plays presets through Haptics.
[[maybe_unused]] const bool INSTALLED = [] {
    Haptics::SetBackend(std::make_unique<BrowserVibration>());
    return true;
}();

} // namespace

} // namespace platform
