// Spring joint as a per-step action: pulls the two anchors back within a distance band with a
// spring and damper, applying equal and opposite impulses at the anchors. Owned by its
// BackendJoint. Main thread only.
#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <btBulletDynamicsCommon.h>

namespace platform::bullet {

class BulletSpringAction final : public btActionInterface {
public:
    // anchorA/B in the bodies' centre-of-mass frames; without b, anchorB is a world point.
    BulletSpringAction(btRigidBody* a, btRigidBody* b, btVector3 anchorA, btVector3 anchorB);
    void SetSpring(float spring, float damper, float minDistance, float maxDistance, float tolerance);
    btVector3 LastForce() const { return _lastForce; } // on A, newtons

    void updateAction(btCollisionWorld* world, btScalar step) override;
    void debugDraw(btIDebugDraw*) override {}

private:
    btRigidBody* _a;
    btRigidBody* _b;
    btVector3 _anchorA, _anchorB;
    float _spring = 10, _damper = 0.2f, _min = 0, _max = 0, _tolerance = 0.025f;
    btVector3 _lastForce{0, 0, 0};
};

} // namespace platform::bullet
