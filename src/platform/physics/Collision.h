// What OnCollisionEnter/Stay/Exit receive: the other side of a touching collider pair and how
// they touch. Built by the physics world after each step; valid only during the callback.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/ContactPoint.h"

#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform, else the other collider's
    // Velocity of this side minus the other side before the step, m/s. Exit carries the last.
    Vector3 relativeVelocity;
    Vector3 impulse;                   // total contact impulse on this side over the step, N*s
    std::vector<ContactPoint> contacts; // empty on Exit

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

} // namespace platform
