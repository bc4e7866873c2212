/*
 * Builds scene objects, attaches components to them and runs the hooks that follow from being
 * active. A new object goes to its scene first, then gets its Transform as first component, then
 * works out its active state. That state is cached, computed from the object's own flag and its
 * parent's cached state, so changes travel from parent to child. The free functions pass
 * destruction to the engine and move whole subtrees between scenes.
 */
#include "platform/core/GameObject.h"
#include "platform/core/HookGuard.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <typeindex>

namespace platform {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first so none outlives the transform it may read in its destructor.
    for (auto it = _components.rbegin(); it != _components.rend(); ++it) it->reset();
}

GameObject* GameObject::Create(std::string name) {
    Engine* e = Engine::Current();
    Scene* scene = e ? e->ActiveScene() : nullptr;
    if (!scene && e) scene = e->CreateScene("Untitled");
    return CreateIn(scene, std::move(name));
}

GameObject* GameObject::CreateIn(Scene* scene, std::string name, bool asRoot) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->_components.reserve(4);
    scene->Adopt(std::move(owned));
    if (asRoot) scene->AddRoot(go);
    auto t = std::make_unique<Transform>();
    // Set before Attach, which compares against _transform to skip the type-name lookup and Awake.
    // Attaching it first also puts it in slot 0, which ReplaceTransformWith overwrites.
    go->_transform = t.get();
    go->Attach(std::move(t), 0);
    go->RefreshActive();
    return go;
}

void GameObject::SetLayer(int layer) {
    // Both ends are valid; 32 is logged and the old layer stays.
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object's layer must be in the range 0 to 31, not " + std::to_string(layer));
        return;
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component, unsigned char hooks) {
    Component* raw = component.get();
    Attach(std::move(component), hooks);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned char hooks) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_hooks = hooks;
    if (!c->_typeName && c != _transform)
        if (auto* entry = ComponentRegistry::Find(std::type_index(typeid(*c)))) c->_typeName = &entry->name;
    _components.push_back(std::move(component));
    // Outside a loaded scene the component is only stored; no hook runs.
    if (!_inWorld) return;
    Engine* e = Engine::Current();
    e->OnComponentAttached(c, hooks);
    if (_activeInHierarchy && c != _transform) {
        // Set before the call, so a refresh triggered from inside Awake does not run Awake a
        // second time.
        c->_awoken = true;
        CallHook(c, "Awake", [c] { c->Awake(); });
        // Awake may have disabled the component, deactivated the object or marked the component
        // for destruction, so all three are read afresh.
        if (c->_enabled && _activeInHierarchy && !c->IsDestroyMarked()) e->OnComponentEnabled(c);
    }
}

Transform* GameObject::ReplaceTransformWith(std::unique_ptr<Transform> replacement) {
    Transform* old = _transform;
    Transform* nt = replacement.get();
    nt->_gameObject = this;
    if (auto* entry = ComponentRegistry::Find(std::type_index(typeid(*nt)))) nt->_typeName = &entry->name;
    nt->_localPosition = old->_localPosition;
    nt->_localRotation = old->_localRotation;
    nt->_localScale = old->_localScale;
    nt->_parent = old->_parent;
    nt->_children = old->_children;
    // Children and the parent's list still point at the old transform. Both are redirected,
    // keeping the sibling position, before the assignment to slot 0 deletes it.
    for (Transform* c : nt->_children) c->_parent = nt;
    if (nt->_parent)
        for (auto& sib : nt->_parent->_children)
            if (sib == old) sib = nt;
    _transform = nt;
    _components[0] = std::move(replacement);
    return nt;
}

void GameObject::RefreshActive() {
    // Reads the parent's cached flag rather than walking up, so a parent must be refreshed before
    // its children.
    bool parentActive = !_transform->Parent() || _transform->Parent()->GetGameObject()->_activeInHierarchy;
    bool now = _inWorld && _activeSelf && parentActive && !IsDestroyMarked();
    // Children depend on this object only through this flag, so an unchanged value ends the walk.
    // With an inactive parent, switching _activeSelf changes nothing here and runs no hooks.
    if (now == _activeInHierarchy) return;
    // Stored before the hooks run, so they see the new state and a nested refresh with the same
    // result returns at once.
    _activeInHierarchy = now;
    Engine* e = Engine::Current();
    if (now) {
        // Index loops: a hook may add components or children.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (!_activeInHierarchy) return; // a hook deactivated us again
            if (c == _transform || c->IsDestroyMarked()) continue;
            if (!c->_awoken) {
                c->_awoken = true;
                CallHook(c, "Awake", [c] { c->Awake(); });
            }
            if (c->_enabled && !c->_enableCalled && _activeInHierarchy) e->OnComponentEnabled(c);
        }
    } else {
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_enableCalled) e->OnComponentDisabled(c);
            // Done even for components whose enable never ran, since they can still have scheduled
            // work linked to them.
            e->GetScheduler().StopAllLinkedTo(c);
            e->GetScheduler().CancelDelaysLinkedTo(c);
        }
        e->GetScheduler().StopAllLinkedTo(this);
        e->GetScheduler().CancelDelaysLinkedTo(this);
    }
    // Index loop: a hook may reparent children.
    const auto& children = _transform->Children();
    for (size_t i = 0; i < children.size(); ++i) children[i]->GetGameObject()->RefreshActive();
}

// ---- free functions -----------------------------------------------------------------------------

void Destroy(Object* object, float delay) {
    if (!object || object->IsDestroyMarked()) return;
    Engine* e = Engine::Current();
    if (!e) return;
    if (delay > 0) {
        // The object may be gone when the delay ends, so the callback holds a Ref and does nothing
        // if it yields null.
        Ref<Object> target(object);
        e->GetScheduler().Delay({}, delay, false, [target] {
            if (Object* o = target.Get()) Destroy(o);
        });
        return;
    }
    e->MarkDestroy(object);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (Engine* e = Engine::Current()) e->DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->GetTransform()->Parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Engine* e = Engine::Current();
    Scene* target = e->DontDestroyScene();
    Scene* from = object->GetScene();
    if (from == target) return;
    // The whole subtree moves with its root.
    std::vector<GameObject*> tree;
    // The subtree is listed in full before any object changes scene; the explicit stack avoids
    // recursion on deep trees.
    std::vector<Transform*> stack{object->GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(t->GetGameObject());
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    for (GameObject* go : tree) {
        auto owned = from->Release(go);
        if (owned) target->Adopt(std::move(owned));
    }
    // Only the top object becomes a root; the others stay reachable through their parent
    // transforms.
    target->AddRoot(object);
}

} // namespace platform
