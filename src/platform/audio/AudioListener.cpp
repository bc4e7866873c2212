/*
 * Forwards volume, pause and the listener count to the current engine's AudioSystem, which holds
 * them; with no system the getters answer 1, false and 0, and the setters do nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(AudioListener);

float AudioListener::Volume() {
    auto* s = AudioSystem::Current();
    return s ? s->ListenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (auto* s = AudioSystem::Current()) s->SetListenerVolume(volume);
}

bool AudioListener::Pause() {
    auto* s = AudioSystem::Current();
    return s && s->ListenerPaused();
}

void AudioListener::SetPause(bool paused) {
    if (auto* s = AudioSystem::Current()) s->SetListenerPaused(paused);
}

int AudioListener::EnabledCount() {
    auto* s = AudioSystem::Current();
    return s ? s->ListenerCount() : 0;
}

// Must pair with OnDisable: the system keeps a bare count, not a list of listeners.
void AudioListener::OnEnable() {
    if (auto* s = AudioSystem::Current()) s->ListenerEnabled(true);
}

void AudioListener::OnDisable() {
    if (auto* s = AudioSystem::Current()) s->ListenerEnabled(false);
}

} // namespace platform
