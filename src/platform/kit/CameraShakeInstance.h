// One running camera shake: smooth noise scaled by a magnitude that fades in, then out.
// Owned by its CameraShaker; main thread only.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

class CameraShakeInstance {
public:
    // magnitude: peak offset scale; roughness: how fast the noise moves; fades in seconds.
    // tickStart seeds where in the noise the shake begins.
    CameraShakeInstance(float magnitude, float roughness, float fadeIn, float fadeOut, int tickStart);

    // Advances by `seconds` and returns this update's noise (each axis in about +-0.5) times
    // magnitude and the current fade.
    Vector3 UpdateShake(float seconds);
    bool IsDead() const { return !_sustain && _fade <= 0; }
    float Fade() const { return _fade; }
    void StartFadeOut(float seconds);

    Vector3 positionInfluence{0.15f, 0.15f, 0.15f}; // metres per unit of shake
    Vector3 rotationInfluence{1, 1, 1};             // degrees per unit of shake

private:
    float _magnitude;
    float _roughness;
    float _fadeInDuration;
    float _fadeOutDuration;
    float _tick;
    float _fade;     // 0..1
    bool _sustain;   // still fading in
};

} // namespace platform
