// Component types by name, for templates and scenes. A type registers once from its .cpp:
//     REGISTER_COMPONENT(RagdollController)
// Registration runs in static initialisers; the libraries are linked whole so none is lost.
#pragma once

#include "platform/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace platform {

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        unsigned char hooks = 0;
        bool isTransform = false;
    };

    template <class T>
    static bool Register(std::string name) {
        auto colon = name.rfind("::");
        if (colon != std::string::npos) name = name.substr(colon + 2);
        Entry e{name, [] { return std::make_unique<T>(); }, detail::DeclaredHooks<T>(),
                std::is_base_of_v<Transform, T>};
        Add(std::type_index(typeid(T)), std::move(e));
        return true;
    }
    static const Entry* Find(const std::string& name);
    static const Entry* Find(std::type_index type);
    // Adds a component of a registered type by name (null if unknown).
    static Component* Add(GameObject* object, const std::string& name);

    // Named operations of a component type that authored data may call (animation events):
    //     REGISTER_OPERATION(HammerAction, SoundHammer)
    template <class T>
    static bool RegisterOperation(std::string name, std::function<void(T&)> op) {
        AddOperation(std::type_index(typeid(T)), std::move(name),
                     [op = std::move(op)](Component& c) { op(static_cast<T&>(c)); });
        return true;
    }
    // Runs `name` on `component` if its exact type registered it; false if it did not.
    static bool CallOperation(Component& component, const std::string& name);

private:
    static void Add(std::type_index type, Entry entry);
    static void AddOperation(std::type_index type, std::string name, std::function<void(Component&)> op);
};

#define RAGDOLL_CONCAT_(a, b) a##b
#define RAGDOLL_CONCAT(a, b) RAGDOLL_CONCAT_(a, b)
// Registered under the last part of the qualified name ("Ns::Foo" is "Foo").
#define REGISTER_COMPONENT(Type) REGISTER_COMPONENT_AS(Type, #Type)
#define REGISTER_COMPONENT_AS(Type, Name)                                             \
    [[maybe_unused]] static const bool RAGDOLL_CONCAT(registeredComponent_, __COUNTER__) = \
        ::platform::ComponentRegistry::Register<Type>(Name)

#define REGISTER_OPERATION(Type, Operation)                                                       \
    [[maybe_unused]] static const bool RAGDOLL_CONCAT(registeredOperation_, __COUNTER__) =               \
        ::platform::ComponentRegistry::RegisterOperation<Type>(#Operation, [](Type& c) { c.Operation(); })

} // namespace platform
