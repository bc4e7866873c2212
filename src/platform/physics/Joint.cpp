/*
 * Keeps a joint's settings and its place in the physics world in step. OnEnable enters the joint
 * in the current world and keeps the id, OnDisable takes it out, and setters in between report
 * changes through that id. Changes to bodies, anchors or axes clear _anchorConfigured, so the rest
 * pose counts as not worked out until SetRest stores a new one; limit and drive changes leave it
 * alone.
 */
#include "platform/physics/Joint.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace platform {

void Joint::VisitFields(FieldVisitor& v) {
    v("_connectedBody", _connectedBody);
    v("_anchor", _anchor);
    v("_axis", _axis);
    v("_autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
    v("_connectedAnchor", _connectedAnchor);
    v("_enableCollision", _enableCollision);
    v("_breakForce", _breakForce);
    v("_breakTorque", _breakTorque);
}

std::string Joint::ValidateFields() const {
    if (!GetComponent<Rigidbody>()) return "_connectedBody: the joint's own object has no Rigidbody to connect";
    if (_connectedBody && _connectedBody.Get() == GetComponent<Rigidbody>())
        return "_connectedBody: a joint cannot connect a body to itself";
    if (!(_breakForce >= 0)) return "_breakForce: expected zero or more (\"inf\" for unbreakable)";
    if (!(_breakTorque >= 0)) return "_breakTorque: expected zero or more (\"inf\" for unbreakable)";
    if (_axis.SqrMagnitude() <= 0) return "_axis: expected a direction, not zero";
    return {};
}

void Joint::OnEnable() {
    // A broken joint stays out of the world even when its object is enabled again.
    if (_broken) return;
    if (auto* w = PhysicsWorld::Current()) {
        _world = w;
        _id = w->AddJoint(this);
    }
}

void Joint::OnDisable() {
    // ForgetWorld may already have cleared the pointer, and then there is nothing to remove.
    if (!_world) return;
    _world->RemoveJoint(_id);
    _world = nullptr;
    _id = {};
}

void Joint::Rebuild() {
    // Outside a world nothing is queued; the next OnEnable adds the joint with its current fields.
    if (_world) _world->QueueJoint(_id);
}

void Joint::SetRest(PhysicsKey, Vector3 connectedAnchor, Quaternion connectedFrame) {
    _connectedAnchor = connectedAnchor;
    _connectedFrame = connectedFrame;
    _anchorConfigured = true;
}

Vector3 Joint::CurrentForce() const {
    JointSlot* s = _world ? _world->JointState(_id) : nullptr;
    return s ? s->currentForce : Vector3::zero();
}

Vector3 Joint::CurrentTorque() const {
    JointSlot* s = _world ? _world->JointState(_id) : nullptr;
    return s ? s->currentTorque : Vector3::zero();
}

void Joint::AxesChanged() {
    _anchorConfigured = false;
    Rebuild();
}

void Joint::DrivesChanged() {
    JointSlot* s = _world ? _world->JointState(_id) : nullptr;
    // A built joint takes new limits and drives in place; one whose slot holds no joint yet goes
    // through the build queue.
    if (s && s->joint) {
        JointDesc d;
        Describe(d);
        _world->Backend().UpdateJointDrives(s->joint, d);
    } else {
        Rebuild();
    }
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    _anchorConfigured = false;
    Rebuild();
}

void Joint::SetAnchor(Vector3 anchor) {
    _anchor = anchor;
    _anchorConfigured = false;
    Rebuild();
}

void Joint::SetConnectedAnchor(Vector3 anchor) {
    _connectedAnchor = anchor;
    // An anchor set by hand ends automatic configuration.
    _autoConfigureConnectedAnchor = false;
    _anchorConfigured = false;
    Rebuild();
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
    _autoConfigureConnectedAnchor = autoConfigure;
    _anchorConfigured = false;
    Rebuild();
}

void Joint::SetAxis(Vector3 axis) {
    _axis = axis;
    _anchorConfigured = false;
    Rebuild();
}

void Joint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    // The rest pose stays valid, since neither the anchors nor the frame moved.
    Rebuild();
}

// Checked against the load after every step, so a change needs nothing rebuilt.
void Joint::SetBreakForce(float force) { _breakForce = std::isnan(force) ? _breakForce : force; }
// NaN leaves the old value standing.
void Joint::SetBreakTorque(float torque) { _breakTorque = std::isnan(torque) ? _breakTorque : torque; }

} // namespace platform
