#include "platform/kit/CameraShakeInstance.h"

#include "platform/math/Noise.h"

namespace platform {

namespace {
// Smooth noise in [0, 1] over the plane, like the 2-D noise the shake presets were tuned with.
float Noise(float x, float y) {
    return 0.5f + 0.5f * PerlinNoise3(x, y, 0.5f);
}
} // namespace

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, float fadeIn, float fadeOut,
                                         int tickStart)
    : _magnitude(magnitude), _roughness(roughness), _fadeInDuration(fadeIn), _fadeOutDuration(fadeOut),
      _tick(static_cast<float>(tickStart)), _fade(fadeIn > 0 ? 0.0f : 1.0f), _sustain(fadeIn > 0) {}

Vector3 CameraShakeInstance::UpdateShake(float dt) {
    Vector3 n(Noise(_tick, 0) - 0.5f, Noise(0, _tick) - 0.5f, Noise(_tick, _tick) - 0.5f);
    if (_sustain) {
        // No hold: once fully in, the shake starts fading out.
        if (_fade < 1) _fade += dt / _fadeInDuration;
        else if (_fadeOutDuration > 0) _sustain = false;
    }
    if (!_sustain) _fade = _fadeOutDuration > 0 ? _fade - dt / _fadeOutDuration : 0;
    _tick += _sustain ? dt * _roughness : dt * _roughness * (_fade > 0 ? _fade : 0);
    float k = _fade > 0 ? (_fade > 1 ? 1 : _fade) : 0;
    return n * (_magnitude * k);
}

void CameraShakeInstance::StartFadeOut(float seconds) {
    _fadeOutDuration = seconds;
    _sustain = false;
}

} // namespace platform
