// Camera shake rig: put it on the camera (or a parent of it). Every running shake adds smooth
// noise to the local position and rotation around a rest pose; a shake ends once faded out.
// Updates in scaled game time, each frame. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/kit/CameraShakeInstance.h"

#include <vector>

namespace platform {

class CameraShaker : public Component {
public:
    // magnitude and roughness as in the presets (Bump 2.5/4, Explosion 5/10); fades in seconds.
    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                                   Vector3 positionInfluence, Vector3 rotationInfluence);
    int ShakeCount() const { return static_cast<int>(_shakes.size()); }

    // The pose shakes centre on (local position and Euler degrees).
    Vector3 RestPositionOffset() const { return _restPositionOffset; }
    void SetRestPositionOffset(Vector3 offset) { _restPositionOffset = offset; }
    Vector3 RestRotationOffset() const { return _restRotationOffset; }
    void SetRestRotationOffset(Vector3 eulerDegrees) { _restRotationOffset = eulerDegrees; }
    Vector3 DefaultPosInfluence() const { return _defaultPosInfluence; }
    Vector3 DefaultRotInfluence() const { return _defaultRotInfluence; }

    void VisitFields(FieldVisitor& v) override;
    void Update() override;

private:
    Vector3 _defaultPosInfluence{0.15f, 0.15f, 0.15f};
    Vector3 _defaultRotInfluence{1, 1, 1};
    Vector3 _restPositionOffset;
    Vector3 _restRotationOffset;
    std::vector<CameraShakeInstance> _shakes;
};

} // namespace platform
