/*
 * Applies a damped spring between two anchor points once per simulation step, acting when their
 * distance leaves a set band.
 */
#include "platform/backend/bullet/BulletSpringAction.h"

#include <algorithm>

namespace platform::bullet {

BulletSpringAction::BulletSpringAction(btRigidBody* a, btRigidBody* b, btVector3 anchorA, btVector3 anchorB)
    : _a(a), _b(b), _anchorA(anchorA), _anchorB(anchorB) {}

void BulletSpringAction::SetSpring(float spring, float damper, float minDistance, float maxDistance,
                                   float tolerance) {
    _spring = spring;
    _damper = damper;
    _min = minDistance;
    _max = maxDistance;
    _tolerance = tolerance;
}

void BulletSpringAction::updateAction(btCollisionWorld*, btScalar step) {
    _lastForce.setZero();
    btVector3 pa = _a->getCenterOfMassTransform() * _anchorA;
    btVector3 pb = _b ? _b->getCenterOfMassTransform() * _anchorB : _anchorB;
    btVector3 d = pb - pa;
    btScalar len = d.length();
    // Signed distance outside the band: with a band of 0 to 1, a length of 1.5 gives 0.5 and a
    // length inside the band gives 0. Below _min it is negative, so the spring pushes the anchors
    // apart.
    btScalar stretch = len - std::clamp(len, btScalar(_min), btScalar(_max));
    // Anchors that coincide give no direction to act along, so that case also leaves the zero
    // force set above.
    if (btFabs(stretch) <= _tolerance || len < SIMD_EPSILON) return;
    btVector3 n = d / len;
    btVector3 ra = pa - _a->getCenterOfMassPosition();
    btVector3 va = _a->getVelocityInLocalPoint(ra);
    btVector3 vb(0, 0, 0), rb(0, 0, 0);
    if (_b) {
        rb = pb - _b->getCenterOfMassPosition();
        vb = _b->getVelocityInLocalPoint(rb);
    }
    // Positive while the anchors move apart, so the damper then adds to the pull.
    btScalar closing = (vb - va).dot(n);
    btScalar f = _spring * stretch + _damper * closing;
    _lastForce = n * f;
    if (!_a->isStaticOrKinematicObject()) {
        _a->activate();
        _a->applyImpulse(_lastForce * step, ra);
    }
    if (_b && !_b->isStaticOrKinematicObject()) {
        _b->activate();
        _b->applyImpulse(-_lastForce * step, rb);
    }
}

} // namespace platform::bullet
