// A trigger zone that pulls every doll limb inside it toward a target point, each physics step.
// The pull aims from the limb's position relative to its parent (not its world position), so
// the target is placed as if the doll stood at the origin. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Transform;
} // namespace platform

class AnimatorManager;

class GravityZone : public platform::Component {
public:
    void OnTriggerStay(platform::Collider* other) override;
    void VisitFields(platform::FieldVisitor& v) override;

    platform::Ref<platform::Transform> targetPoint;

private:
    float _forceStrenght = 0;                        // newtons per unit of direction
    float _radius = 0;                               // authored, read by nothing
    platform::Ref<AnimatorManager> _animatorManager; // authored, read by nothing
};
