/*
 * Numbers voices upward from 1 and keeps count of those still alive.
 */
#include "platform/audio/NullAudioBackend.h"

namespace platform {

int NullAudioBackend::CreateVoice() {
    ++_counts.voices;
    return _nextVoice++;
}

void NullAudioBackend::DestroyVoice(int voice) {
    if (voice > 0) --_counts.voices;
}

} // namespace platform
