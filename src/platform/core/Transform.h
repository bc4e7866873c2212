// Position, rotation and scale of a GameObject, relative to its parent, and the object tree.
// Every GameObject has exactly one, created with it. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace platform {

// Holds the local pose and plain pointers to the parent and children. World values are worked out
// on each call and not cached, so their cost grows with the depth of the tree. A transform does
// not own its children: the objects belong to their scene.
class Transform : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { _localPosition = p; }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) { _localRotation = q; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { _localScale = s; }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { _localRotation = Quaternion::Euler(e); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;
    // The two writes do not affect each other, since both are converted through the parent alone.
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 Forward() const { return Rotation() * Vector3::forward(); }
    Vector3 Up() const { return Rotation() * Vector3::up(); }
    Vector3 Right() const { return Rotation() * Vector3::right(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 LocalToWorldMatrix() const;
    // Inverts the combined matrix, whereas InverseTransformPoint undoes one level at a time and
    // gives 0 on an axis of zero scale.
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Applies rotation only, so the length is kept; TransformVector applies scale as well.
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const;

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 euler, bool worldSpace = false);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    // The target must not be null. Its position is read once, so later moves are not followed.
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) { LookAt(target->Position(), worldUp); }

    // Tree. A new parent keeps the world pose when worldPositionStays.
    Transform* Parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view pathOrName) const; // "Arm/Hand": a path of child names
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

private:
    // These classes can reach the pose and the links directly, so code there that changes a link
    // must keep _parent and the parent's _children in agreement.
    friend class GameObject;
    friend class Engine;
    friend class TemplateBuilder;
    friend class Scene;
    void RemoveChild(Transform* child);

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1, 1, 1};
    // Null for a root. Otherwise the parent's _children lists this transform, and SetParent
    // updates both sides.
    Transform* _parent = nullptr;
    // The order here is the sibling order that GetChild indexes and SetSiblingIndex changes.
    std::vector<Transform*> _children;
};

} // namespace platform
