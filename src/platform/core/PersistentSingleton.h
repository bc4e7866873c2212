// Base of single-instance services that live on a scene object and survive scene loads.
// First access finds the instance in the loaded scenes or creates its object; a second
// instance destroys its own object in Awake. Main thread only.
#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <string>

namespace platform {

template <class T>
class PersistentSingleton : public Component {
public:
    static T* Instance() {
        if (T* t = _instance.Get()) return t;
        T* found = FindObjectOfType<T>(true);
        if (!found) {
            GameObject* go = GameObject::Create(SingletonName());
            found = go->AddComponent<T>();
        }
        if (!_instance) Claim(found);
        return found;
    }
    static bool HasInstance() { return static_cast<bool>(_instance); }

    void Awake() override {
        if (_instance && _instance.Get() != this) {
            Destroy(GetGameObject());
            return;
        }
        Claim(static_cast<T*>(this));
    }

protected:
    static bool IsInstance(const T* t) { return _instance.Get() == t; }

private:
    static void Claim(T* t) {
        _instance = t;
        GameObject* go = t->GetGameObject();
        go->GetTransform()->SetParent(nullptr);
        DontDestroyOnLoad(go);
    }
    static std::string SingletonName() {
        if (auto* e = ComponentRegistry::Find(std::type_index(typeid(T)))) return e->name;
        return typeid(T).name();
    }
    static inline Ref<T> _instance;
};

} // namespace platform
