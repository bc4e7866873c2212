/*
 * Drives ragdoll bodies toward a target pose by turning pose errors into impulses and spin changes
 * on each fixed step. Awake builds the muscle list by matching paths unless one was already
 * supplied. FixedUpdate then handles each muscle in two independent parts, a pin in world space
 * and a muscle torque relative to the parent body. Both scale a per-muscle weight by a master
 * weight and cap what they apply, so a large error cannot produce an unlimited kick.
 */
#include "platform/kit/ActiveRagdoll.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {

REGISTER_COMPONENT(ActiveRagdoll);

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kMaxSpin = 60; // rad/s a pin may add in one step

// Rotation from `from` to `to` as axis * angle (radians), the short way round.
Vector3 RotationError(Quaternion from, Quaternion to) {
    // Multiplying the inverse on the right gives the turn in the space both rotations are
    // expressed in, so world rotations yield a world axis.
    Quaternion q = to * Quaternion::Inverse(from);
    // q and -q are the same rotation, but a negative w describes the long way: 270 degrees becomes
    // 90 about the opposite axis.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    float angle;
    Vector3 axis;
    q.Normalized().ToAngleAxis(angle, axis);
    if (angle > 180) angle -= 360;
    return axis * (angle * kDegToRad);
}

// Reduces the inertia tensor to one average number. The floor keeps the effective inertia division
// in FixedUpdate away from zero.
float MeanMoment(const Rigidbody* rb) {
    Vector3 d = rb->InertiaTensor();
    return std::max((d.x + d.y + d.z) / 3.0f, 1e-6f);
}

// "Chest/Head" for a body two levels below `root`; empty when it is not below it.
std::string PathBelow(const Transform* t, const Transform* root) {
    std::string path;
    // Climbs from the body and puts each parent's name in front. The root itself also gives an
    // empty path, so BuildMuscles makes no muscle for a body on it.
    for (; t && t != root; t = t->Parent()) path = path.empty() ? t->Name() : t->Name() + "/" + path;
    return t == root ? path : std::string();
}

} // namespace

void ActiveRagdoll::VisitFields(FieldVisitor& v) {
    v("_targetRoot", _targetRoot);
    v("_muscles", _muscles);
    v("_pinWeight", _pinWeight);
    v("_muscleWeight", _muscleWeight);
    v("_pinPower", _pinPower);
    v("_pinDistanceFalloff", _pinDistanceFalloff);
    v("_pinSpring", _pinSpring);
    v("_pinDamper", _pinDamper);
    v("_maxPinForce", _maxPinForce);
    v("_muscleSpring", _muscleSpring);
    v("_muscleDamper", _muscleDamper);
    v("_maxMuscleTorque", _maxMuscleTorque);
}

std::string ActiveRagdoll::ValidateFields() const {
    // A supplied muscle list makes the root unnecessary, since it is used only to build that list.
    if (!_targetRoot && _muscles.empty()) return "_targetRoot: expected the root of the target pose";
    // Written as a negated range so that NaN fails too.
    if (!(_pinWeight >= 0 && _pinWeight <= 1)) return "_pinWeight: expected 0 to 1";
    if (!(_muscleWeight >= 0 && _muscleWeight <= 1)) return "_muscleWeight: expected 0 to 1";
    if (!(_pinSpring >= 0 && _pinSpring <= 1)) return "_pinSpring: expected 0 to 1 (more is unstable)";
    if (!(_pinDamper >= 0 && _pinDamper <= 1)) return "_pinDamper: expected 0 to 1 (more is unstable)";
    if (!(_muscleSpring >= 0 && _muscleSpring <= 1)) return "_muscleSpring: expected 0 to 1 (more is unstable)";
    if (!(_muscleDamper >= 0 && _muscleDamper <= 1)) return "_muscleDamper: expected 0 to 1 (more is unstable)";
    for (auto& m : _muscles)
        if (!m.body || !m.target) return "_muscles: every muscle needs a body and a target";
    return {};
}

void ActiveRagdoll::SetPinWeight(float w) { _pinWeight = std::clamp(w, 0.0f, 1.0f); }
void ActiveRagdoll::SetMuscleWeight(float w) { _muscleWeight = std::clamp(w, 0.0f, 1.0f); }
// A negative power would turn a partial pin weight into a strength above 1.
void ActiveRagdoll::SetPinPower(float p) { _pinPower = std::max(p, 0.0f); }
void ActiveRagdoll::SetPinDistanceFalloff(float f) { _pinDistanceFalloff = std::max(f, 0.0f); }

void ActiveRagdoll::SetMusclePinWeights(float w) {
    for (auto& m : _muscles) m.pinWeight = std::clamp(w, 0.0f, 1.0f);
}

ActiveRagdoll::Muscle* ActiveRagdoll::FindMuscle(const std::string& name) {
    // The returned pointer refers into _muscles and is invalidated if the list reallocates.
    for (auto& m : _muscles)
        if (m.body && m.body->GetGameObject()->Name() == name) return &m;
    return nullptr;
}

void ActiveRagdoll::Awake() {
    if (_muscles.empty()) BuildMuscles();
}

void ActiveRagdoll::BuildMuscles() {
    Transform* root = GetTransform();
    Transform* targets = _targetRoot.Get();
    // Leaves the list empty, and FixedUpdate then has nothing to drive.
    if (!targets) return;
    std::vector<Rigidbody*> bodies;
    GetGameObject()->GetComponentsInChildren<Rigidbody>(bodies, true);
    for (Rigidbody* rb : bodies) {
        Transform* t = rb->GetTransform();
        // The target hierarchy may sit below the doll, and its own bodies must not be driven
        // toward themselves.
        if (t == targets || t->IsChildOf(targets)) continue;
        std::string path = PathBelow(t, root);
        Transform* target = path.empty() ? nullptr : targets->Find(path);
        if (!target) continue;
        Muscle m;
        m.body = rb;
        m.target = target;
        // The joint's connected body takes priority over the hierarchy. Otherwise the search
        // starts at the transform's parent, so it cannot return this body.
        if (auto* joint = rb->GetComponent<Joint>(); joint && joint->ConnectedBody()) m.parent = joint->ConnectedBody();
        else if (Transform* p = t->Parent()) m.parent = p->GetGameObject()->GetComponentInParent<Rigidbody>(true);
        _muscles.push_back(m);
    }
}

void ActiveRagdoll::FixedUpdate() {
    const float dt = Time::FixedDeltaTime();
    if (dt <= 0) return;
    for (Muscle& m : _muscles) {
        Rigidbody* rb = m.body.Get();
        Transform* target = m.target.Get();
        if (!rb || !target || !rb->IsActiveAndEnabled()) continue;
        Vector3 goal = target->Position();
        // Target velocity comes from its movement since the last step: 0.1 m in 0.02 s gives 5
        // m/s. The first step has no earlier position and uses zero.
        Vector3 goalVelocity = m.hasLastTarget ? (goal - m.lastTarget) / dt : Vector3::zero();
        m.lastTarget = goal;
        m.hasLastTarget = true;
        // Checked after the target is recorded, so a body that turns dynamic again has a recent
        // position to measure velocity from.
        if (rb->IsKinematic()) continue;

        // Pin: a share of the gap closed per step, weaker the farther the body has been thrown.
        const float pin = std::clamp(_pinWeight * m.pinWeight, 0.0f, 1.0f);
        if (pin > 0) {
            Vector3 gap = goal - rb->Position();
            // With pin 0.5 and power 4 the strength is 0.0625; a 1 m gap with falloff 5 divides
            // that by 6, giving about 0.01.
            float strength = std::pow(pin, _pinPower) / (1 + _pinDistanceFalloff * gap.SqrMagnitude());
            // Dividing by dt makes the spring a share per step: a 0.1 m gap at 0.5 and dt 0.02
            // asks for 2.5 m/s, which covers 0.05 m in that step.
            Vector3 dv = (gap * (_pinSpring / dt) + (goalVelocity - rb->Velocity()) * _pinDamper) * strength;
            // The force limit is multiplied by dt to match the impulse: 3000 N over 0.02 s allows
            // 60 N*s.
            rb->AddForce(Vector3::ClampMagnitude(dv * rb->Mass(), _maxPinForce * dt), ForceMode::Impulse);
            Vector3 turn = RotationError(rb->Rotation(), target->Rotation());
            // Spin is damped toward zero, not toward the target's own turning speed.
            Vector3 dw = (turn * (_pinSpring / dt) - rb->AngularVelocity() * _pinDamper) * strength;
            rb->AddTorque(Vector3::ClampMagnitude(dw, kMaxSpin), ForceMode::VelocityChange);
        }

        // Muscle: turn against the parent toward the target's pose relative to the parent's target.
        const float muscle = std::clamp(_muscleWeight * m.muscleWeight, 0.0f, 1.0f);
        Rigidbody* parent = m.parent.Get();
        // This is the target's direct transform parent, while the body side uses m.parent; the
        // relative poses compare meaningfully only when those two correspond.
        Transform* parentTarget = target->Parent();
        if (muscle <= 0 || !parent || !parentTarget || !parent->IsActiveAndEnabled()) continue;
        Quaternion qp = parent->Rotation();
        Quaternion relative = Quaternion::Inverse(qp) * rb->Rotation();
        Quaternion wanted = Quaternion::Inverse(parentTarget->Rotation()) * target->Rotation();
        // The error is measured in the parent body's space, so qp turns it into the world axis
        // AddTorque is given here.
        Vector3 error = qp * RotationError(relative, wanted);
        // Damping relative spin leaves the doll free to tumble as a whole.
        Vector3 spin = rb->AngularVelocity() - parent->AngularVelocity();
        Vector3 dw = (error * (_muscleSpring / dt) - spin * _muscleDamper) * muscle;
        float ic = MeanMoment(rb);
        // A kinematic parent counts as nearly infinite inertia, so the effective value is then
        // just the child's.
        float ip = parent->IsKinematic() ? 1e30f : MeanMoment(parent);
        // For two bodies of 0.2 this is 0.1: each changes spin by half of dw in opposite
        // directions, and together they make up the requested relative change.
        float effective = ic * ip / (ic + ip);
        // The weight scales both the request and its cap, so a weak muscle also saturates sooner.
        Vector3 torque = Vector3::ClampMagnitude(dw * effective, _maxMuscleTorque * muscle * dt);
        rb->AddTorque(torque, ForceMode::Impulse);
        // The opposite torque keeps the pair's net torque at zero, so muscles cannot spin the doll
        // up by themselves.
        if (!parent->IsKinematic()) parent->AddTorque(-torque, ForceMode::Impulse);
    }
}

} // namespace platform

