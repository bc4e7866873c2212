// The ears of the scene (usually on the main camera) and the master controls of all sound:
// volume and a pause that holds every source where it is. Sound is not placed in 3-D, so the
// listener's position does not matter; more than one enabled listener gets one warning.
// Main thread only.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class AudioListener : public Component {
public:
    // Master volume 0..1 and pause of the running engine's sound.
    static float Volume();
    static void SetVolume(float volume);
    static bool Pause();
    static void SetPause(bool paused);
    static int EnabledCount();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform
