// Active ragdoll: drives the limb bodies of a jointed doll toward an animated target pose.
// Pins pull each body toward its target's world pose (strength PinWeight^PinPower, falling off
// with distance); muscles turn each body toward its target's pose relative to its parent body.
// Put it on the doll's root; the targets are plain transforms (the animator moves them) under
// TargetRoot, mirroring the bodies' paths below the root. Runs every fixed step before the
// physics step. Main thread only.
//
// | pin weight | muscle weight | the doll                                               |
// |------------|---------------|--------------------------------------------------------|
// | 1          | any           | held in the target pose where the targets are          |
// | 0          | 1             | keeps its pose like a statue but falls under physics   |
// | 0          | 0             | a limp ragdoll: physics only                           |
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace platform {

class Rigidbody;
class Transform;

class ActiveRagdoll : public Component {
public:
    struct Muscle {
        Ref<Rigidbody> body;
        Ref<Transform> target;
        Ref<Rigidbody> parent;        // body it turns against; none for the root limb
        float pinWeight = 1;          // times the master pin weight
        float muscleWeight = 1;       // times the master muscle weight
        // Runtime.
        Vector3 lastTarget;
        bool hasLastTarget = false;

        template <class V>
        void Fields(V& v) {
            v("body", body);
            v("target", target);
            v("parent", parent);
            v("pinWeight", pinWeight);
            v("muscleWeight", muscleWeight);
        }
    };

    float PinWeight() const { return _pinWeight; }          // master, 0..1
    void SetPinWeight(float weight);
    float MuscleWeight() const { return _muscleWeight; }    // master, 0..1
    void SetMuscleWeight(float weight);
    float PinPower() const { return _pinPower; }
    void SetPinPower(float power);
    float PinDistanceFalloff() const { return _pinDistanceFalloff; }
    void SetPinDistanceFalloff(float falloff);
    Transform* TargetRoot() const { return _targetRoot.Get(); }

    std::vector<Muscle>& Muscles() { return _muscles; }
    // The muscle of the body on the object with this name, or null.
    Muscle* FindMuscle(const std::string& objectName);
    // Sets every muscle's own pin weight.
    void SetMusclePinWeights(float weight);

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    void Awake() override;
    void FixedUpdate() override;

private:
    void BuildMuscles();

    Ref<Transform> _targetRoot;
    std::vector<Muscle> _muscles;     // empty: one per body below the root, found by path
    float _pinWeight = 1;
    float _muscleWeight = 1;
    float _pinPower = 4;
    float _pinDistanceFalloff = 5;
    // Share of the remaining error corrected per step, and of the velocity error damped.
    float _pinSpring = 0.5f;
    float _pinDamper = 0.7f;
    float _maxPinForce = 3000;        // N per body
    float _muscleSpring = 0.4f;
    float _muscleDamper = 0.6f;
    float _maxMuscleTorque = 400;     // N*m per joint
};

} // namespace platform
