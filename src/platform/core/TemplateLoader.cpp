/*
 * Turns JSON templates into GameObject trees, writes trees back as JSON and copies existing trees.
 * A build goes through BuildObject, which makes or clones each object in a private staging scene
 * and recurses into its children. RunFixups then settles what had to wait for the whole document,
 * and only after that does Build hand the objects to the caller's holder. CloneTree also works in
 * two passes, structure first and fields second, and serves both nested prefabs and Instantiate.
 * Saving gives every object in the tree an id before it writes the first one.
 */
#include "platform/core/TemplateLoader.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <typeindex>
#include <unordered_map>

namespace platform {

// Builds and clones object trees off the world; friend of GameObject and Scene.
class TemplateBuilder final : public LoadContext {
public:
    TemplateBuilder(std::string file, Scene& staging) : _file(std::move(file)), _staging(staging) {}

    GameObject* BuildObject(const Json& j, const std::string& path, Transform* parent);
    bool RunFixups();
    const std::string& Error() const { return _error; }

    static GameObject* CloneTree(const GameObject* source, Scene& target);

    // LoadContext
    void AddFixup(std::function<std::string()> fixup, std::string jsonPath) override {
        _fixups.emplace_back(std::move(fixup), std::move(jsonPath));
    }
    GameObject* FindById(const std::string& id) const override {
        // Sees only the ids met so far, so a reference to an object further down the document has
        // to wait for a fix-up.
        auto it = _ids.find(id);
        return it == _ids.end() ? nullptr : it->second;
    }
    GameObject* FindResource(const std::string& path) const override { return Resources::Load(path); }
    Component* FindComponent(GameObject* object, const std::string& typeName) const override {
        for (auto& c : object->Components())
            if (c->TypeName() == typeName) return c.get();
        return nullptr;
    }

private:
    bool Fail(const std::string& path, const std::string& what) {
        // Only the first error is kept, and false comes back so that callers can return the call
        // itself. The document's own top object has an empty path and is shown as a slash, as in
        // "a.json: /: expected an object".
        if (_error.empty()) _error = _file + ": " + (path.empty() ? "/" : path) + ": " + what;
        return false;
    }
    bool ApplyCommon(GameObject* go, const Json& j, const std::string& path);
    bool ApplyTransform(GameObject* go, const Json& j, const std::string& path);
    bool ApplyComponents(GameObject* go, const Json& j, const std::string& path, bool overriding);
    bool ReadFields(Component* c, const Json& j, const std::string& path, bool skipType);
    static GameObject* CloneObjects(const GameObject* src, Scene& target, CloneContext& ctx,
                                    std::vector<std::pair<Component*, const Component*>>& pairs, bool asRoot);

    std::string _file;
    Scene& _staging;
    std::string _error;
    // Filled by ApplyCommon alone. The root of a cloned prefab is listed if its entry gives an id,
    // but the objects the prefab brings below it are not, so this document cannot name them.
    std::unordered_map<std::string, GameObject*> _ids;
    std::vector<std::pair<std::function<std::string()>, std::string>> _fixups;
    std::vector<std::pair<Component*, std::string>> _validations; // checked after the fix-ups
};

namespace {
// The full set of keys an object may hold, including those read by ApplyTransform, ApplyComponents
// and BuildObject. A new key must be added here too, or ApplyCommon rejects it before its reader
// runs.
const std::set<std::string> kObjectKeys = {"name", "id", "active", "layer", "tag", "transform",
                                           "components", "children", "prefab"};
} // namespace

std::set<std::string>& TemplateLoader::InProgress() {
    static std::set<std::string> s;
    return s;
}

bool TemplateBuilder::ApplyCommon(GameObject* go, const Json& j, const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) return Fail(path + "/" + it.key(), "unknown key");
    if (j.contains("name")) {
        if (!j["name"].is_string()) return Fail(path + "/name", "expected a string");
        go->SetName(j["name"].get<std::string>());
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) return Fail(path + "/active", "expected true or false");
        go->_activeSelf = j["active"].get<bool>();
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) return Fail(path + "/tag", "expected a string");
        go->SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // Stays -1 for a value of another kind, such as 2.5 or true, so the one range check below
        // rejects wrong types, numbers outside 0 to 31 and names that give no valid layer.
        int layer = -1;
        if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
        // Compared as 64 bits: 4294967297 must not truncate to layer 1.
        else if (l.is_number_integer() && l.get<std::int64_t>() >= 0 && l.get<std::int64_t>() <= 31)
            layer = static_cast<int>(l.get<std::int64_t>());
        if (layer < 0 || layer > 31) return Fail(path + "/layer", "expected a layer name or a number from 0 to 31");
        go->_layer = layer;
    }
    if (j.contains("id")) {
        if (!j["id"].is_string()) return Fail(path + "/id", "expected a string");
        auto id = j["id"].get<std::string>();
        // A repeated id would leave a reference with two possible targets. The ids are shared by
        // the whole document, across all its roots.
        if (_ids.count(id)) return Fail(path + "/id", "id '" + id + "' is used twice in this file");
        _ids[id] = go;
    }
    return true;
}

// Applies the pose and the fields of a special transform type. The type is settled before the
// other keys, wherever it stands in the JSON, because a swap makes a new component and the fields
// visited must be the new one's. Without a "transform" key the pose stays as it is, which for a
// prefab is the template's own.
bool TemplateBuilder::ApplyTransform(GameObject* go, const Json& j, const std::string& path) {
    if (!j.contains("transform")) return true;
    const Json& t = j["transform"];
    std::string tp = path + "/transform";
    if (!t.is_object()) return Fail(tp, "expected an object");
    if (t.contains("type")) {
        if (!t["type"].is_string()) return Fail(tp + "/type", "expected a string");
        auto type = t["type"].get<std::string>();
        auto* entry = ComponentRegistry::Find(type);
        if (!entry || !entry->isTransform) return Fail(tp + "/type", "unknown transform type '" + type + "'");
        if (go->_transform->TypeName() != type) {
            auto replacement = entry->create();
            auto* nt = static_cast<Transform*>(replacement.get());
            nt->_gameObject = go;
            nt->_typeName = &entry->name;
            // All that ties the old transform into the tree moves over before it is freed: pose,
            // parent, children, the children's links back and its place in the parent's list.
            // There can already be a parent, because BuildObject attaches first, and children,
            // because a prefab brings its own.
            nt->_localPosition = go->_transform->_localPosition;
            nt->_localRotation = go->_transform->_localRotation;
            nt->_localScale = go->_transform->_localScale;
            nt->_parent = go->_transform->_parent;
            nt->_children = go->_transform->_children;
            for (Transform* c : nt->_children) c->_parent = nt;
            if (nt->_parent)
                for (auto& sib : nt->_parent->_children)
                    if (sib == go->_transform) sib = nt;
            go->_transform = nt;
            // Slot 0 holds the transform. Assigning to it destroys the old one, so the steps above
            // must be finished with it by now.
            go->_components[0] = std::move(replacement);
        }
    }
    Transform* tr = go->_transform;
    FieldList fields;
    tr->VisitFields(fields);
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& k = it.key();
        std::string kp = tp + "/" + k;
        std::string err;
        if (k == "type") continue;
        if (k == "position") {
            Vector3 v;
            err = FieldCodec<Vector3>::Read(*it, v, *this, kp);
            if (err.empty()) tr->_localPosition = v;
        } else if (k == "rotation") {
            Quaternion q;
            err = FieldCodec<Quaternion>::Read(*it, q, *this, kp);
            if (err.empty()) tr->_localRotation = q;
        } else if (k == "scale") {
            Vector3 v;
            err = FieldCodec<Vector3>::Read(*it, v, *this, kp);
            if (err.empty()) tr->_localScale = v;
        } else if (auto* f = fields.Find(k)) {
            err = f->ops->read(*it, f->field, *this, kp);
        } else {
            err = "unknown transform field";
        }
        if (!err.empty()) return Fail(kp, err);
    }
    return true;
}

// Writes JSON values into the component's fields by name. Fields the JSON does not mention are
// left alone, so a fresh component keeps its defaults and a prefab's component keeps the
// template's values.
bool TemplateBuilder::ReadFields(Component* c, const Json& j, const std::string& path, bool skipType) {
    FieldList fields;
    c->VisitFields(fields);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (skipType && k == "type") continue;
        if (k == "enabled") {
            if (!it->is_boolean()) return Fail(path + "/enabled", "expected true or false");
            c->_enabled = it->get<bool>();
            continue;
        }
        auto* f = fields.Find(k);
        if (!f) return Fail(path + "/" + k, "unknown field of " + c->TypeName());
        auto err = f->ops->read(*it, f->field, *this, path + "/" + k);
        if (!err.empty()) return Fail(path + "/" + k, err);
    }
    return true;
}

bool TemplateBuilder::ApplyComponents(GameObject* go, const Json& j, const std::string& path, bool overriding) {
    if (!j.contains("components")) return true;
    const Json& list = j["components"];
    std::string lp = path + "/components";
    if (!list.is_array()) return Fail(lp, "expected an array");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        std::string cp = lp + "/" + std::to_string(i);
        if (!cj.is_object()) return Fail(cp, "expected an object");
        if (!cj.contains("type") || !cj["type"].is_string()) return Fail(cp + "/type", "expected a component type name");
        auto type = cj["type"].get<std::string>();
        auto* entry = ComponentRegistry::Find(type);
        if (!entry || entry->isTransform) return Fail(cp + "/type", "unknown component type '" + type + "'");
        Component* c = nullptr;
        // Under a prefab, an entry changes the first component of its type, or adds one if there
        // is none. Two entries of one type therefore land on the same component there, while in a
        // plain object each makes its own.
        if (overriding) c = FindComponent(go, type);
        if (!c) {
            auto fresh = entry->create();
            // Points at the registry entry's own string, not at a copy, so the entry must stay in
            // place as long as the component lives.
            fresh->_typeName = &entry->name;
            c = go->AddComponentInstance(std::move(fresh), entry->hooks);
        }
        if (!ReadFields(c, cj, cp, true)) return false;
        _validations.emplace_back(c, cp);
    }
    return true;
}

// Builds one object and everything below it, and returns null once anything fails. The order
// matters: attach to the parent, settle the transform, then the components, then the children. A
// half-built object is not freed here, since the staging scene owns it.
GameObject* TemplateBuilder::BuildObject(const Json& j, const std::string& path, Transform* parent) {
    if (!j.is_object()) {
        Fail(path, "expected an object");
        return nullptr;
    }
    GameObject* go = nullptr;
    bool overriding = false;
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) {
            Fail(path + "/prefab", "expected a template path");
            return nullptr;
        }
        auto prefab = j["prefab"].get<std::string>();
        if (TemplateLoader::InProgress().count(prefab)) {
            Fail(path + "/prefab", "template '" + prefab + "' includes itself");
            return nullptr;
        }
        GameObject* proto = Resources::Load(prefab);
        if (!proto) {
            Fail(path + "/prefab", "no loadable template at '" + prefab + "'");
            return nullptr;
        }
        // Overrides go to a copy, so the loaded template stays as it was for its next use.
        go = CloneTree(proto, _staging);
        overriding = true;
    } else {
        go = GameObject::CreateIn(&_staging, "GameObject");
    }
    // False leaves the local values untouched. Template poses are relative to the parent, and
    // keeping the world pose would rewrite them.
    if (parent) go->_transform->SetParent(parent, false);
    if (!ApplyCommon(go, j, path) || !ApplyTransform(go, j, path) || !ApplyComponents(go, j, path, overriding))
        return nullptr;
    if (j.contains("children")) {
        const Json& ch = j["children"];
        if (!ch.is_array()) {
            Fail(path + "/children", "expected an array");
            return nullptr;
        }
        // The transform is read from the object again here because ApplyTransform may have
        // replaced it. Children from the document come after those the prefab brought.
        for (size_t i = 0; i < ch.size(); ++i)
            if (!BuildObject(ch[i], path + "/children/" + std::to_string(i), go->_transform)) return nullptr;
    }
    return go;
}

// Runs after all roots are built, so an id may be used before the object that carries it appears.
// The first failure ends the run.
bool TemplateBuilder::RunFixups() {
    for (auto& [fix, path] : _fixups) {
        auto err = fix();
        if (!err.empty()) return Fail(path, err);
    }
    // Values are judged once every ref is resolved (a joint's body, for one).
    for (auto& [c, path] : _validations) {
        auto err = c->ValidateFields();
        if (!err.empty()) return Fail(path, err);
    }
    return true;
}

// Copies structure only: objects, transforms, components and child links. The field values wait in
// pairs for CloneTree, while ctx records which copy stands for which original. Children are
// created with asRoot false and linked by hand, without SetParent.
GameObject* TemplateBuilder::CloneObjects(const GameObject* src, Scene& target, CloneContext& ctx,
                                          std::vector<std::pair<Component*, const Component*>>& pairs, bool asRoot) {
    GameObject* dst = GameObject::CreateIn(&target, src->Name(), asRoot);
    dst->_tag = src->_tag;
    dst->_layer = src->_layer;
    dst->_activeSelf = src->_activeSelf;
    const Transform* st = src->_transform;
    // A derived transform is made anew from its registry entry. If its type has no entry, the copy
    // stays a plain Transform with the same pose.
    if (!st->TypeName().empty() && typeid(*st) != typeid(Transform)) {
        if (auto* entry = ComponentRegistry::Find(std::type_index(typeid(*st)))) {
            auto replacement = entry->create();
            replacement->_gameObject = dst;
            replacement->_typeName = &entry->name;
            dst->_transform = static_cast<Transform*>(replacement.get());
            dst->_components[0] = std::move(replacement);
        }
    }
    Transform* dt = dst->_transform;
    dt->_localPosition = st->_localPosition;
    dt->_localRotation = st->_localRotation;
    dt->_localScale = st->_localScale;
    ctx.Add(src, dst);
    ctx.Add(st, dt);
    pairs.emplace_back(dt, st);
    for (auto& c : src->_components) {
        if (c.get() == st || c->IsDestroyMarked()) continue;
        const Component& component = *c;
        // On a reference to a polymorphic object, typeid gives the dynamic type, so the derived
        // class is looked up and not Component. A type without an entry is logged and left out,
        // and the rest of the object is still copied.
        auto* entry = ComponentRegistry::Find(std::type_index(typeid(component)));
        if (!entry) {
            Debug::LogError("Cannot copy component of unregistered type on '" + src->Name() + "'");
            continue;
        }
        auto fresh = entry->create();
        fresh->_typeName = &entry->name;
        Component* copy = dst->AddComponentInstance(std::move(fresh), entry->hooks);
        copy->_enabled = c->_enabled;
        ctx.Add(c.get(), copy);
        pairs.emplace_back(copy, c.get());
    }
    for (Transform* child : st->_children) {
        GameObject* cc = CloneObjects(child->GetGameObject(), target, ctx, pairs, false);
        cc->_transform->_parent = dt;
        dt->_children.push_back(cc->_transform);
    }
    return dst;
}

GameObject* TemplateBuilder::CloneTree(const GameObject* source, Scene& target) {
    CloneContext ctx;
    std::vector<std::pair<Component*, const Component*>> pairs;
    GameObject* root = CloneObjects(source, target, ctx, pairs, true);
    ctx.Seal();
    // Fields after every object exists, so refs inside the tree point at the copies.
    FieldList d, s;
    for (auto& [dst, src] : pairs) {
        d.entries.clear();
        s.entries.clear();
        dst->VisitFields(d);
        const_cast<Component*>(src)->VisitFields(s);
        // Entries are paired by position, so VisitFields must list the same fields in the same
        // order for both objects. The double bound covers a plain Transform that stands for an
        // unregistered type, where the source may list more fields than the copy.
        for (size_t i = 0; i < d.entries.size() && i < s.entries.size(); ++i)
            d.entries[i].ops->copy(d.entries[i].field, s.entries[i].field, ctx);
    }
    return root;
}

bool TemplateLoader::Build(const Json& document, const std::string& fileName, Scene& holder,
                           std::vector<GameObject*>& roots, std::string& error) {
    // Declared before the builder, which keeps a reference to it. Building here leaves the holder
    // untouched until the whole document has passed.
    Scene staging("staging", fileName, false);
    TemplateBuilder builder(fileName, staging);
    std::vector<GameObject*> built;
    bool ok = true;
    if (document.is_object() && document.contains("roots")) {
        const Json& list = document["roots"];
        if (!list.is_array()) {
            error = fileName + ": /roots: expected an array";
            return false;
        }
        for (size_t i = 0; i < list.size() && ok; ++i) {
            GameObject* go = builder.BuildObject(list[i], "/roots/" + std::to_string(i), nullptr);
            ok = go != nullptr;
            if (ok) built.push_back(go);
        }
    } else {
        GameObject* go = builder.BuildObject(document, "", nullptr);
        ok = go != nullptr;
        if (ok) built.push_back(go);
    }
    ok = ok && builder.RunFixups();
    if (!ok) {
        error = builder.Error();
        return false; // staging goes with everything built so far
    }
    for (GameObject* root : built) {
        // Flattens the tree with a list that grows while it is read; an index survives the
        // reallocation that would invalidate an iterator. Ownership then moves one object at a
        // time, because handing over the root does not bring its children along.
        std::vector<GameObject*> tree{root};
        for (size_t i = 0; i < tree.size(); ++i)
            for (Transform* c : tree[i]->GetTransform()->Children()) tree.push_back(c->GetGameObject());
        for (GameObject* g : tree) holder.Adopt(staging.Release(g));
        holder.AddRoot(root);
        roots.push_back(root);
    }
    return true;
}

bool TemplateLoader::BuildFile(const std::string& file, const std::string& displayName, Scene& holder,
                               std::vector<GameObject*>& roots, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = displayName + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Json doc;
    if (std::string why; !ParseJson(ss.str(), doc, why)) {
        error = displayName + ": not valid JSON (" + why + ")";
        return false;
    }
    return Build(doc, displayName, holder, roots, error);
}

namespace {
class IdSaver final : public SaveContext {
public:
    std::unordered_map<const Object*, std::string> ids;
    std::string IdOf(const Object* o) override {
        // A component has no entry of its own and is named through its object, as in "o3:Saw".
        // Anything outside the saved tree gives an empty string.
        if (auto* c = dynamic_cast<const Component*>(o)) {
            auto it = ids.find(c->GetGameObject());
            if (it == ids.end()) return {};
            return it->second + (c->TypeName().empty() ? "" : ":" + c->TypeName());
        }
        auto it = ids.find(o);
        return it == ids.end() ? std::string() : it->second;
    }
};

// Writes one object and, by recursion, its children. The active flag, layer and tag are left out
// at their defaults, while the pose is always written. Prefab links are not kept: a nested
// template comes out as ordinary objects and components.
Json SaveObject(const GameObject* go, IdSaver& ctx) {
    Json j = Json::object();
    j["name"] = go->Name();
    j["id"] = ctx.ids[go];
    if (!go->ActiveSelf()) j["active"] = false;
    if (go->Layer() != 0) j["layer"] = go->Layer();
    if (go->Tag() != "Untagged") j["tag"] = go->Tag();
    const Transform* t = go->GetTransform();
    Json tj = Json::object();
    if (typeid(*t) != typeid(Transform) && !t->TypeName().empty()) tj["type"] = t->TypeName();
    tj["position"] = FieldCodec<Vector3>::Write(t->LocalPosition(), ctx);
    tj["rotation"] = FieldCodec<Quaternion>::Write(t->LocalRotation(), ctx);
    tj["scale"] = FieldCodec<Vector3>::Write(t->LocalScale(), ctx);
    FieldList tf;
    const_cast<Transform*>(t)->VisitFields(tf);
    for (auto& e : tf.entries) tj[e.name] = e.ops->write(e.field, ctx);
    j["transform"] = tj;
    Json comps = Json::array();
    for (auto& c : go->Components()) {
        if (c.get() == t || c->TypeName().empty()) continue;
        Json cj = Json::object();
        cj["type"] = c->TypeName();
        if (!c->Enabled()) cj["enabled"] = false;
        FieldList fl;
        c->VisitFields(fl);
        for (auto& e : fl.entries) cj[e.name] = e.ops->write(e.field, ctx);
        comps.push_back(cj);
    }
    if (!comps.empty()) j["components"] = comps;
    Json children = Json::array();
    for (Transform* c : t->Children()) children.push_back(SaveObject(c->GetGameObject(), ctx));
    if (!children.empty()) j["children"] = children;
    return j;
}
} // namespace

Json TemplateLoader::Save(const GameObject* root) {
    IdSaver ctx;
    std::vector<const GameObject*> tree{root};
    // Breadth first: for a root with children A and B, and C under A, the root gets o0, A gets o1,
    // B gets o2 and C gets o3.
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* c : tree[i]->GetTransform()->Children()) tree.push_back(c->GetGameObject());
    for (size_t i = 0; i < tree.size(); ++i) {
        // Room for the letter, the 20 digits of the largest 64-bit value and the terminator, 22
        // characters in all.
        char id[24];
        std::snprintf(id, sizeof id, "o%zu", i);
        ctx.ids[tree[i]] = id;
    }
    return SaveObject(root, ctx);
}

// ---- Instantiate --------------------------------------------------------------------------------

GameObject* CloneIntoHolder(const GameObject* original, Scene& holder) {
    return TemplateBuilder::CloneTree(original, holder);
}

namespace {
// A copy of `original` named "<name>(Clone)", placed by `place` (given its holder's root) before
// it joins the world under `parent`, so its hooks see it where it belongs.
template <class Place>
GameObject* CloneIntoWorld(const GameObject* original, Transform* parent, Place&& place) {
    Engine* e = Engine::Current();
    if (!original || !e) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    Scene holder("clone", "", false);
    GameObject* root = TemplateBuilder::CloneTree(original, holder);
    root->SetName(original->Name() + "(Clone)");
    place(root->GetTransform());
    e->AdoptIntoWorld(holder, root, nullptr, parent);
    return root;
}
} // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    // The empty placement keeps the copied local pose, so under a parent the original's local
    // values now count from that parent.
    return CloneIntoWorld(original, parent, [](Transform*) {});
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return CloneIntoWorld(original, parent, [&](Transform* t) {
        if (parent) {
            // The copy is not attached yet, so the world pose is converted into the future
            // parent's space by hand. With an unrotated root parent at x = 10 and scale 2, a
            // position of x = 12 becomes local x = (12 - 10) / 2 = 1.
            t->SetLocalPosition(parent->InverseTransformPoint(position));
            t->SetLocalRotation(Quaternion::Inverse(parent->Rotation()) * rotation);
        } else {
            t->SetLocalPosition(position);
            t->SetLocalRotation(rotation);
        }
    });
}

} // namespace platform
