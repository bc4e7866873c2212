/*
 * Loads materials from JSON resources, shares them through a cache by path, and reads and writes
 * material fields. A field holding "@path" goes through Load and yields the shared object, while
 * an inline object becomes a fresh material. The resource path decides the form on writing: with
 * one, a reference is written; without one, the fields are.
 */
#include "platform/render/Material.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

#include <fstream>
#include <map>

namespace platform {

namespace {
std::map<std::string, MaterialPtr>& Cache() {
    static std::map<std::string, MaterialPtr> cache;
    return cache;
}

// Fields of a material object; refs are not allowed inside one, so no load context is needed.
class NoRefs : public LoadContext {
public:
    void AddFixup(std::function<std::string()>, std::string) override {}
    GameObject* FindById(const std::string&) const override { return nullptr; }
    GameObject* FindResource(const std::string&) const override { return nullptr; }
    Component* FindComponent(GameObject*, const std::string&) const override { return nullptr; }
};

class NoIds : public SaveContext {
public:
    std::string IdOf(const Object*) override { return {}; }
};
} // namespace

const MaterialPtr& Material::Default() {
    // Built on first use and then the same object for every caller, so it can be recognised by
    // comparing pointers.
    static const MaterialPtr def = [] {
        auto m = std::make_shared<Material>();
        m->SetName("Default");
        return m;
    }();
    return def;
}

MaterialPtr Material::Load(const std::string& path, std::string* error) {
    auto& cache = Cache();
    // A hit returns the same object, so changing a loaded material shows wherever it is used.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto fail = [&](const std::string& why) -> MaterialPtr {
        // With an error string the caller does the reporting and nothing is logged here.
        if (error) *error = why;
        else Debug::LogError(why);
        return nullptr;
    };
    auto file = Resources::FindFile(path, ".json");
    if (!file) return fail("material '" + path + "' not found");
    std::ifstream in(*file);
    // The false turns parse exceptions off; bad input comes back as a discarded value instead.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) return fail("material '" + path + "': not valid JSON");
    auto m = std::make_shared<Material>();
    NoRefs ctx;
    auto err = FieldCodec<Material>::Read(j, *m, ctx, "");
    if (!err.empty()) return fail("material '" + path + "': " + err);
    // "Materials/Red" is named "Red"; a path without a slash is used whole.
    auto slash = path.rfind('/');
    m->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    m->_resourcePath = path;
    // Stored only after a successful read, so a failed path is tried again next time.
    cache[path] = m;
    return m;
}

// Materials still held elsewhere live on, but the next Load of their path creates a separate
// object.
void Material::ClearCache() { Cache().clear(); }

MaterialPtr Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // With the path kept, Write would store a reference to the source and lose the clone's own
    // changes.
    m->_resourcePath.clear();
    m->_name = _name + " (Instance)";
    return m;
}

std::string FieldCodec<MaterialPtr>::Read(const Json& j, MaterialPtr& v, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        v = nullptr;
        return {};
    }
    if (j.is_string()) {
        auto text = j.get<std::string>();
        if (text.empty() || text[0] != '@') return "expected a material (\"@Materials/Name\" or an object)";
        std::string error;
        auto m = Material::Load(text.substr(1), &error);
        if (!m) return error;
        v = m;
        return {};
    }
    if (!j.is_object()) return "expected a material (\"@Materials/Name\" or an object)";
    // Read into a new object, so v keeps its old value if a field is bad.
    auto m = std::make_shared<Material>();
    auto err = FieldCodec<Material>::Read(j, *m, ctx, path);
    if (!err.empty()) return err;
    v = m;
    return {};
}

Json FieldCodec<MaterialPtr>::Write(const MaterialPtr& v, SaveContext& ctx) {
    if (!v) return nullptr;
    // Only the reference is written, not the current field values.
    if (!v->ResourcePath().empty()) return "@" + v->ResourcePath();
    NoIds ids;
    (void)ctx;
    return FieldCodec<Material>::Write(*v, ids);
}

} // namespace platform
