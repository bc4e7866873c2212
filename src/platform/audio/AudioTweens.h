// Tween shortcuts for sounds, each the tween's target (see Tweens for how tweens run). Main
// thread only; without a running engine these return inert handles.
#pragma once

#include "platform/tween/Tween.h"

namespace platform {

class AudioSource;

class AudioTweens {
public:
    static Tween Volume(AudioSource* source, float end, float duration);
};

} // namespace platform
