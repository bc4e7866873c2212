// A behaviour attached to a GameObject. The engine calls its hooks in the frame order of the
// runtime (see Engine.h); all are optional. Owned by its GameObject. Main thread only.
#pragma once

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

namespace detail {
// The per-frame hooks a component type may declare; the engine keeps one list of components for each.
enum HookList : int { FixedUpdateList, UpdateList, LateUpdateList, HOOK_LIST_COUNT };
} // namespace detail

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    const std::string& Name() const;
    // Registered type name ("RagdollController"); empty for unregistered types.
    const std::string& TypeName() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Hooks, in the order the engine may call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnParticleCollision(GameObject*) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Every authored field, once: load, save, clone and inspection all use it.
    virtual void VisitFields(FieldVisitor&) {}
    // Checked by the template loader once a component's fields and refs are read: empty when
    // the values make sense, else "<field>: <what is wrong>" and the load fails.
    virtual std::string ValidateFields() const { return {}; }

    // Routines run from the first await on; they die with this component's object
    // (destroyed or deactivated) and never resume against a dead owner.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls fn after `seconds` of game time (or real time), unless this object dies first.
    int Invoke(std::function<void()> fn, float seconds, bool realTime = false);
    void CancelInvoke(int id);

private:
    friend class GameObject;
    friend class Engine;
    friend class TemplateBuilder;
    GameObject* _gameObject = nullptr;
    const std::string* _typeName = nullptr; // owned by the registry
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not
    bool _canUpdate = false;     // started, enabled, active and alive: cached for the frame loops
    bool _startQueued = false;
    int _startIndex = -1;        // place in the engine's start queue while queued
    unsigned char _hooks = 0;    // which per-frame hooks the type declares
    int _listIndex[detail::HOOK_LIST_COUNT] = {-1, -1, -1}; // place in each of the engine's frame lists
};

} // namespace platform
