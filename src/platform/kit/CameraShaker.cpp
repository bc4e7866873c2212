/*
 * Keeps a list of running shakes and turns their summed output into the camera's local pose.
 * ShakeOnce appends a shake; Update then advances the list each frame, drops finished entries and
 * writes rest pose plus noise to the transform. Overlapping shakes simply add up, with no cap on
 * the total.
 */
#include "platform/kit/CameraShaker.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"

namespace platform {

REGISTER_COMPONENT(CameraShaker);

void CameraShaker::VisitFields(FieldVisitor& v) {
    v("_defaultPosInfluence", _defaultPosInfluence);
    v("_defaultRotInfluence", _defaultRotInfluence);
    v("_restPositionOffset", _restPositionOffset);
    v("_restRotationOffset", _restRotationOffset);
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, _defaultPosInfluence, _defaultRotInfluence);
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                                             Vector3 positionInfluence, Vector3 rotationInfluence) {
    _shakes.emplace_back(magnitude, roughness, fadeInTime, fadeOutTime, Random::Range(-100, 100));
    // The influences are set after construction because the constructor call does not take them.
    // They scale the noise per axis, so a zero component keeps that axis still.
    _shakes.back().positionInfluence = positionInfluence;
    _shakes.back().rotationInfluence = rotationInfluence;
}

void CameraShaker::Update() {
    const float dt = Time::DeltaTime();
    Vector3 position, rotation;
    // The index advances only past a shake that stays, since erasing moves the next one into the
    // same slot.
    for (size_t i = 0; i < _shakes.size();) {
        CameraShakeInstance& s = _shakes[i];
        if (s.IsDead()) {
            _shakes.erase(_shakes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Position and rotation each take their own update, so a shake fades twice as fast as
        // its times say; the presets were tuned that way.
        position += Vector3::Scale(s.UpdateShake(dt), s.positionInfluence);
        rotation += Vector3::Scale(s.UpdateShake(dt), s.rotationInfluence);
        ++i;
    }
    Transform* t = GetTransform();
    // Written even with no shake running, so other changes to this local pose are overwritten;
    // move the rest offsets instead.
    t->SetLocalPosition(position + _restPositionOffset);
    t->SetLocalEulerAngles(rotation + _restRotationOffset);
}

} // namespace platform
