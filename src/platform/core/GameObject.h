// A scene object: name, tag, layer, active flag, its Transform and components. Owned by its
// Scene (or by a template held in the resources); reach it through Ref<GameObject> across
// frames. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Scene;
class Transform;

namespace detail {
template <class T>
constexpr unsigned char DeclaredHooks();
}

class GameObject final : public Object {
public:
    // A new active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // A new object at the root of `scene` (a loaded scene or a template holder).
    static GameObject* CreateIn(Scene* scene, std::string name, bool asRoot = true);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    Scene* GetScene() const { return _scene; }
    Transform* GetTransform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), detail::DeclaredHooks<T>());
        return raw;
    }
    // Adds a component built elsewhere (the registry), with the hooks its type declares.
    Component* AddComponentInstance(std::unique_ptr<Component> component, unsigned char hooks);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyMarked()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Swaps the plain Transform for a subclass (RectTransform for UI objects built in code),
    // keeping pose, parent and children. Returns the new transform; the old one is gone.
    template <class T>
    T* ReplaceTransform() {
        return static_cast<T*>(ReplaceTransformWith(std::make_unique<T>()));
    }
    Transform* ReplaceTransformWith(std::unique_ptr<Transform> replacement);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class TemplateBuilder;
    GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, unsigned char hooks);
    // Recomputes activeInHierarchy below this object and runs the enable/disable hooks.
    void RefreshActive();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _inWorld = false; // in a loaded scene (not a template holder)
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Marks an object or component for removal at the end of the frame (after `delay` seconds of
// game time when given). Safe on null and on already-marked objects.
void Destroy(Object* object, float delay = 0);
// Removes at once; for editor-like tools and tests, not for use during the object's own hooks.
void DestroyImmediate(Object* object);
// Moves a root object (and its children) into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);
// Copies a live object or a template; the copy's hooks run before this returns.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

namespace detail {
enum Hook : unsigned char {
    HookFixedUpdate = 1 << FixedUpdateList,
    HookUpdate = 1 << UpdateList,
    HookLateUpdate = 1 << LateUpdateList,
};
// A type that does not redeclare a hook is kept off that hook's frame list.
template <class T>
constexpr unsigned char DeclaredHooks() {
    unsigned char h = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= HookFixedUpdate;
    } else h |= HookFixedUpdate;
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= HookUpdate;
    } else h |= HookUpdate;
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= HookLateUpdate;
    } else h |= HookLateUpdate;
    return h;
}
} // namespace detail

} // namespace platform

#include "platform/core/Transform.h"

namespace platform {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->Children())
        if (auto* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : _transform->Children())
        child->GetGameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = _transform; t; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

template <class T>
Object* FieldCodec<Ref<T>>::PickFrom(GameObject* go) {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) return go;
    else return go->GetComponent<T>();
}

} // namespace platform
