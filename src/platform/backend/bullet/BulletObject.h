// What the Bullet backend keeps per collision object and per joint behind the engine's opaque
// handles. Owned by BulletBackend. Main thread only.
#pragma once

#include "platform/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace platform {

namespace bullet {
class BulletSpringAction;
}

struct BackendObject {
    btCollisionObject* object = nullptr;   // the btRigidBody itself for bodies
    btRigidBody* body = nullptr;
    std::unique_ptr<btCollisionObject> ownedObject;
    std::unique_ptr<btCollisionShape> shape;                 // root: one shape or a compound
    std::vector<std::unique_ptr<btCollisionShape>> children; // owned by the compound root
    bool compound = false;
    // Per child (one entry without a compound): the collider and its layer.
    std::vector<Collider*> colliders;
    std::vector<int> layers;
    std::uint32_t layerBits = 0;           // every child layer, for a quick query test
    // Centre-of-mass frame in the object frame; the library's transform is object * principal.
    btTransform principal = btTransform::getIdentity();
    btTransform principalInverse = btTransform::getIdentity();
    bool centred = true;                   // principal is the identity: poses need no product
    btVector3 unitInertia{1, 1, 1};        // principal moments for 1 kg
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    int layer = 0;
    Rigidbody* rigidbody = nullptr;
    float mass = 1;
    bool useGravity = true;
    btVector3 preVelocity{0, 0, 0};        // linear velocity before the step
    btTransform preTransform = btTransform::getIdentity(); // pose before the step
    int bodyIndex = -1;                    // in the backend's body list
    int joints = 0;                        // live joints that hold this object
};

struct BackendJoint {
    JointDesc::Kind kind = JointDesc::Kind::SixDof;
    ObjectHandle a;                        // checked before each use: either may go first
    ObjectHandle b;                        // default: tied to the world
    bool detached = false;                 // a body went first; the constraint left the world
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    std::unique_ptr<bullet::BulletSpringAction> spring;
    btJointFeedback feedback;
    btTransform frameInA = btTransform::getIdentity();   // in A's centre-of-mass frame
};

} // namespace platform
