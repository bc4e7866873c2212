/*
 * Keeps process-wide tables that lead from a component's name or C++ type to its factory, and from
 * a type and operation name to a callable. Static initialisers fill them, and scene building and
 * authored data read them later. A lookup by type first finds the name and then the entry, so both
 * routes end at the same record.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

namespace platform {

namespace {
struct Tables {
    std::map<std::string, ComponentRegistry::Entry> byName;
    std::unordered_map<std::type_index, std::string> nameByType;
    std::map<std::pair<std::type_index, std::string>, std::function<void(Component&)>> operations;
};
// Built on first use, because the registrations run in static initialisers of other files, whose
// order is not fixed.
Tables& Tab() {
    static Tables t;
    return t;
}
} // namespace

void ComponentRegistry::Add(std::type_index type, Entry entry) {
    auto& t = Tab();
    t.nameByType[type] = entry.name;
    t.byName[entry.name] = std::move(entry);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    auto& t = Tab();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) {
    auto& t = Tab();
    auto it = t.nameByType.find(type);
    return it == t.nameByType.end() ? nullptr : Find(it->second);
}

Component* ComponentRegistry::Add(GameObject* object, const std::string& name) {
    const Entry* e = Find(name);
    if (!e || e->isTransform) return nullptr;
    auto c = e->create();
    return object->AddComponentInstance(std::move(c), e->hooks);
}

void ComponentRegistry::AddOperation(std::type_index type, std::string name, std::function<void(Component&)> op) {
    Tab().operations[{type, std::move(name)}] = std::move(op);
}

bool ComponentRegistry::CallOperation(Component& component, const std::string& name) {
    auto& ops = Tab().operations;
    // typeid on a reference gives the object's dynamic type, so an operation registered for a base
    // class is not found here.
    auto it = ops.find({std::type_index(typeid(component)), name});
    if (it == ops.end()) return false;
    it->second(component);
    return true;
}

} // namespace platform
