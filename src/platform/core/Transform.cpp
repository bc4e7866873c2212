/*
 * Works out world poses from local ones and edits the object tree. Only local values are stored,
 * so a world read climbs the parent chain and a world write is first converted into the parent's
 * space. A change of parent goes through SetParent, which keeps the parent's child list, the
 * scene's list of roots and the scene that owns each object of the subtree in step. Sibling order
 * is simply the order of those same lists.
 */
#include "platform/core/Transform.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace platform {

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion world) {
    _localRotation = _parent ? Quaternion::Inverse(_parent->Rotation()) * world : world;
}

Vector3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    // Multiplies axis by axis and ignores rotation, so the result is inexact for a rotated child
    // under a parent with unequal scales.
    return Vector3::Scale(_parent->LossyScale(), _localScale);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = _localRotation * Vector3::Scale(_localScale, local) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order: offset, rotation, then scale. For an unrotated root
    // at x = 10 with scale 2, world x = 14 gives 2. An axis with scale 0 cannot be undone and
    // gives 0.
    p = Quaternion::Inverse(_localRotation) * (p - _localPosition);
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safe(p.x, _localScale.x), safe(p.y, _localScale.y), safe(p.z, _localScale.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 v = _localRotation * Vector3::Scale(_localScale, local);
    return _parent ? _parent->TransformVector(v) : v;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is turned but not scaled, so (0, 0, 1) moves one world unit along Forward even
    // on a scaled object.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 euler, bool worldSpace) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace) SetRotation(q * Rotation());
    else _localRotation = _localRotation * q;
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - Position();
    // This is the squared length, so a target closer than 1e-6 gives no usable direction and the
    // rotation stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make the walks up the parents endless, those in Position and Root included.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Debug::LogError("Cannot make '" + Name() + "' a child of itself or of its own child.");
        return;
    }
    // Taken before the links change, since all three depend on the old parent.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    GameObject* go = GetGameObject();
    Scene* oldScene = go->GetScene();
    if (_parent) _parent->RemoveChild(this);
    else if (oldScene) oldScene->RemoveRoot(go);
    _parent = parent;
    // A detached object stays in its scene and becomes a root there.
    Scene* newScene = parent ? parent->GetGameObject()->GetScene() : oldScene;
    if (newScene != oldScene && oldScene && newScene) {
        // The subtree moves to the new parent's scene.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (auto owned = oldScene->Release(t->GetGameObject())) newScene->Adopt(std::move(owned));
            for (Transform* c : t->_children) stack.push_back(c);
        }
    }
    if (parent) parent->_children.push_back(this);
    else if (newScene) newScene->AddRoot(go);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        if (_parent) {
            Vector3 ps = _parent->LossyScale();
            // World scale 6 under a parent of scale 3 becomes local 2. A parent axis of 0 cannot
            // be divided by, so the world value is stored unchanged.
            auto safe = [](float v, float s) { return s != 0 ? v / s : v; };
            _localScale = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
        } else {
            _localScale = ws;
        }
    }
    go->RefreshActive();
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Debug::LogError("Transform child out of bounds: " + std::to_string(index));
        return nullptr;
    }
    return _children[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->_children)
            if (c->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path gives null, not the object itself.
    return const_cast<Transform*>(t == this ? nullptr : t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* siblings = _parent ? &_parent->_children : nullptr;
    if (siblings) {
        auto it = std::find(siblings->begin(), siblings->end(), this);
        return static_cast<int>(it - siblings->begin());
    }
    Scene* scene = GetGameObject()->GetScene();
    if (!scene) return 0;
    auto& roots = scene->RootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), GetGameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the removal: moving A in the list A, B, C to index 5 clamps to 2 and gives
        // B, C, A.
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (_parent) move(_parent->_children, this);
    else if (Scene* scene = GetGameObject()->GetScene()) move(scene->_roots, GetGameObject());
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    // A copy, because SetParent takes each child out of _children during the loop.
    auto children = _children;
    for (Transform* c : children) c->SetParent(nullptr);
}

// Leaves the child's own _parent alone; SetParent assigns it right after.
void Transform::RemoveChild(Transform* child) { std::erase(_children, child); }

} // namespace platform
