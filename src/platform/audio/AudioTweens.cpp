/*
 * A null source yields an empty handle; otherwise a getter and setter on the source feed the
 * generic tween.
 */
#include "platform/audio/AudioTweens.h"

#include "platform/audio/AudioSource.h"
#include "platform/tween/Tweens.h"

namespace platform {

Tween AudioTweens::Volume(AudioSource* source, float end, float d) {
    if (!source) return {};
    return Tweens::To([source] { return source->Volume(); }, [source](float v) { source->SetVolume(v); }, end,
                      d, source);
}

} // namespace platform
