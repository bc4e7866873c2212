// Base of the joints that tie a Rigidbody on the same object to a connected body (or to the
// world). Built by the physics world once both bodies are active; breaks, raises JointBroken once
// and is destroyed when the force or torque it carries reaches its break value. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/Rigidbody.h"

#include <limits>
#include <string>

namespace platform {

class Rigidbody;
struct JointDesc;

class Joint : public Component {
public:
    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);      // null ties the joint to the world
    Vector3 Anchor() const { return _anchor; }   // in the object's local space
    void SetAnchor(Vector3 anchor);
    // In the connected body's local space (world space without one).
    Vector3 ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector3 anchor);
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    Vector3 Axis() const { return _axis; }       // primary axis, local space
    void SetAxis(Vector3 axis);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);
    // Newtons and newton-metres the joint may carry; infinity by default. The check uses the
    // step's real load, so it holds whatever the fixed step is; 0 breaks at the next step.
    float BreakForce() const { return _breakForce; }
    void SetBreakForce(float force);
    float BreakTorque() const { return _breakTorque; }
    void SetBreakTorque(float torque);

    bool IsBroken() const { return _broken; }
    // Load on the joint's own body over the last step.
    Vector3 CurrentForce() const;
    Vector3 CurrentTorque() const;

    // Raised once, with the break force, in the callbacks after the breaking step.
    Event<float> JointBroken;

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    void OnEnable() override;
    void OnDisable() override;

    // Fills the kind-specific part (axes, limits, drives) of a description; the world fills
    // bodies, anchors and frames.
    virtual void Describe(JointDesc& desc) const = 0;
    // Second axis of the joint frame, local space (the first is Axis).
    virtual Vector3 SecondaryAxis() const { return {0, 1, 0}; }

    // The world the joint is in and its slot there; null and default while it is in none.
    PhysicsWorld* World() const { return _world; }
    JointId PhysicsId() const { return _id; }
    // The world's part: the rest pose worked out at the first build (kept while the joint leaves
    // and comes back), the break, and teardown.
    bool RestConfigured() const { return _anchorConfigured; }
    Quaternion ConnectedFrame() const { return _connectedFrame; }
    void SetRest(PhysicsKey, Vector3 connectedAnchor, Quaternion connectedFrame);
    void MarkBroken(PhysicsKey) { _broken = true; }
    void ForgetWorld(PhysicsKey) { _world = nullptr, _id = {}; }

protected:
    void Rebuild();          // bodies or anchors changed
    void AxesChanged();      // the joint frame turned: work out the rest pose again
    void DrivesChanged();    // limits or drives changed

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _axis{1, 0, 0};
    bool _autoConfigureConnectedAnchor = true;
    Vector3 _connectedAnchor;
    bool _enableCollision = false;
    float _breakForce = std::numeric_limits<float>::infinity();
    float _breakTorque = std::numeric_limits<float>::infinity();

private:
    PhysicsWorld* _world = nullptr;
    JointId _id;                            // run-time state lives in the world's slot
    bool _broken = false;
    bool _anchorConfigured = false;         // connected anchor and frame were worked out
    Quaternion _connectedFrame;             // joint axes in the connected body (or world)
};

} // namespace platform
