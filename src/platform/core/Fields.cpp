/*
 * Turns JSON number arrays, colours and reference texts into field values, and objects back into
 * reference texts. The readers report failure as text, and an empty string means success. Numbers
 * and colours are converted at once, whereas ResolveRef runs inside the fix-ups queued by the Ref
 * codec, since a reference may name an object that is not built yet.
 */
#include "platform/core/Fields.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

// On failure `out` may already hold the leading elements, so callers read into a scratch array and
// assign the field only on success.
std::string detail::ReadFloats(const Json& j, float* out, int n) {
    std::string expected = "expected an array of " + std::to_string(n) + " numbers";
    if (!j.is_array() || static_cast<int>(j.size()) != n) return expected;
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) return expected;
        if (!FloatFits<float>(j[i].get<double>())) return "number out of range";
        out[i] = static_cast<float>(j[i].get<double>());
    }
    return {};
}

std::string FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext&, const std::string&) {
    const char* expected = "expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
    if (j.is_string()) {
        bool ok = false;
        Color c = Color::FromHex(j.get<std::string>(), &ok);
        if (!ok) return expected;
        v = c;
        return {};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return expected;
    // Alpha starts at 1, so [1, 0, 0] gives opaque red. Components are checked against float's
    // range only, not clamped to 0..1.
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return expected;
        if (!detail::FloatFits<float>(j[i].get<double>())) return "number out of range";
        f[i] = static_cast<float>(j[i].get<double>());
    }
    v = Color(f[0], f[1], f[2], f[3]);
    return {};
}

GameObject* detail::ObjectOf(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) return go;
    if (auto* c = dynamic_cast<Component*>(object)) return c->GetGameObject();
    return nullptr;
}

// `pick` chooses the component when the text names no type; an explicit type skips it, leaving the
// caller to check that the result suits the field.
std::string detail::ResolveRef(const std::string& text, LoadContext& ctx, Object*& out, bool wantsGameObject,
                               const std::function<Object*(GameObject*)>& pick) {
    if (text.size() > 1 && text[0] == '@') {
        GameObject* res = ctx.FindResource(text.substr(1));
        if (!res) return "no template in the resources at '" + text.substr(1) + "'";
        out = wantsGameObject ? static_cast<Object*>(res) : pick(res);
        if (!out) return "template '" + text.substr(1) + "' has no component of the field's type";
        return {};
    }
    if (text.size() < 2 || text[0] != '#') return "expected a reference (\"#id\", \"#id:Type\", \"@Path\") or null";
    std::string id = text.substr(1), type;
    // The type is cut off before the path: "#7/Arm:Joint" gives type "Joint", then id "7" and
    // child path "Arm".
    if (auto colon = id.find(':'); colon != std::string::npos) {
        type = id.substr(colon + 1);
        id = id.substr(0, colon);
    }
    // "#id/Child/Path": an object inside a nested template, which has no ids of its own here.
    std::string childPath;
    if (auto slash = id.find('/'); slash != std::string::npos) {
        childPath = id.substr(slash + 1);
        id = id.substr(0, slash);
    }
    GameObject* go = ctx.FindById(id);
    if (!go) return "no object with id '" + id + "' in this file";
    if (!childPath.empty()) {
        Transform* child = go->GetTransform()->Find(childPath);
        if (!child) return "object '" + id + "' has no child at '" + childPath + "'";
        go = child->GetGameObject();
        // Only the error texts below use the extended id.
        id += "/" + childPath;
    }
    if (!type.empty()) {
        out = ctx.FindComponent(go, type);
        if (!out) return "object '" + id + "' has no component " + type;
        return {};
    }
    out = wantsGameObject ? static_cast<Object*>(go) : pick(go);
    if (!out) return "object '" + id + "' has no component of the field's type";
    return {};
}

std::string detail::RefText(const Object* target, SaveContext& ctx) {
    auto id = ctx.IdOf(target);
    // An empty id must not become a bare "#".
    return id.empty() ? std::string() : "#" + id;
}

} // namespace platform
