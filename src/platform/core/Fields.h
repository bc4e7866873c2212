// Declared fields of components and authored records: one visitor, used for loading templates,
// saving, cloning and inspecting. A component lists its fields once in VisitFields:
//     void VisitFields(FieldVisitor& v) override { Base::VisitFields(v); v("_force", _force); }
// A plain record lists them in a member template `template <class V> void Fields(V& v)`.
// New field kinds plug in by specialising FieldCodec<T>. Main thread only.
#pragma once

#include "platform/core/EnumValues.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include "platform/core/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {


class GameObject;
class Component;

// While a template is read: refs by "#id" are resolved once the whole tree is built.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Queues a fix-up; it returns an error text or an empty string.
    virtual void AddFixup(std::function<std::string()> fixup, std::string jsonPath) = 0;
    // Object declared with "id" in this file, or nullptr.
    virtual GameObject* FindById(const std::string& id) const = 0;
    // A template in the resources ("@Props/Bullet"), or nullptr.
    virtual GameObject* FindResource(const std::string& path) const = 0;
    virtual Component* FindComponent(GameObject* object, const std::string& typeName) const = 0;
};

// While a tree is cloned: objects and components of the source tree map to their copies.
class CloneContext {
public:
    // Sorted by source once every copy exists (Seal), then searched.
    std::vector<std::pair<const Object*, Object*>> map;
    void Add(const Object* source, Object* copy) { map.emplace_back(source, copy); }
    void Seal() { std::sort(map.begin(), map.end()); }
    Object* Remap(Object* source) const {
        auto it = std::lower_bound(map.begin(), map.end(), std::pair<const Object*, Object*>(source, nullptr));
        return it != map.end() && it->first == source ? it->second : source;
    }
};

// While fields are written out: objects get "#id" names.
class SaveContext {
public:
    virtual ~SaveContext() = default;
    virtual std::string IdOf(const Object* object) = 0; // empty: outside the saved tree
};

// Type-erased operations on one field kind.
struct FieldOps {
    // Reads json into the field; returns an empty string or "expected ..." text.
    std::string (*read)(const Json& json, void* field, LoadContext& ctx, const std::string& path);
    Json (*write)(const void* field, SaveContext& ctx);
    void (*copy)(void* dst, const void* src, const CloneContext& ctx);
};

template <class T, class Enable = void>
struct FieldCodec; // specialised per supported type

template <class T>
const FieldOps& FieldOpsFor() {
    static const FieldOps ops{
        [](const Json& j, void* f, LoadContext& c, const std::string& p) {
            return FieldCodec<T>::Read(j, *static_cast<T*>(f), c, p);
        },
        [](const void* f, SaveContext& c) { return FieldCodec<T>::Write(*static_cast<const T*>(f), c); },
        [](void* d, const void* s, const CloneContext& c) {
            FieldCodec<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), c);
        },
    };
    return ops;
}

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, void* field, const FieldOps& ops) = 0;

    template <class T>
    void operator()(const char* name, T& field) {
        Visit(name, &field, FieldOpsFor<T>());
    }
};

// Collects (name, address, ops) of every declared field.
class FieldList : public FieldVisitor {
public:
    struct Entry {
        const char* name;
        void* field;
        const FieldOps* ops;
    };
    std::vector<Entry> entries;
    void Visit(const char* name, void* field, const FieldOps& ops) override {
        entries.push_back({name, field, &ops});
    }
    const Entry* Find(std::string_view name) const {
        for (auto& e : entries)
            if (name == e.name) return &e;
        return nullptr;
    }
};

// ---- codecs ----------------------------------------------------------------------------------

namespace detail {
// Whether a JSON integer fits T; nlohmann's get<T> would silently keep the low bits.
template <class T> bool IntegerFits(const Json& j) {
    if (j.is_number_unsigned())
        return j.get<std::uint64_t>() <= static_cast<std::make_unsigned_t<T>>(std::numeric_limits<T>::max());
    return std::in_range<T>(j.get<std::int64_t>());
}
// Only after IntegerFits<T>.
template <class T> T IntegerAs(const Json& j) {
    return j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>()) : static_cast<T>(j.get<std::int64_t>());
}
template <class T> bool FloatFits(double d) {
    if constexpr (std::is_same_v<T, float>) return std::isnan(d) || std::fabs(d) < 0x1.ffffffp+127;
    return true;
}
} // namespace detail


template <class T>
struct TrivialCopy {
    static void Copy(T& d, const T& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<bool> : TrivialCopy<bool> {
    static std::string Read(const Json& j, bool& v, LoadContext&, const std::string&) {
        if (!j.is_boolean()) return "expected true or false";
        v = j.get<bool>();
        return {};
    }
    static Json Write(const bool& v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : TrivialCopy<T> {
    static std::string Read(const Json& j, T& v, LoadContext&, const std::string&) {
        if (!j.is_number_integer()) return "expected an integer";
        if (!detail::IntegerFits<T>(j)) return IntegerRangeText();
        v = detail::IntegerAs<T>(j);
        return {};
    }
    static Json Write(const T& v, SaveContext&) { return v; }
    static std::string IntegerRangeText() {
        return "expected an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : TrivialCopy<T> {
    static std::string Read(const Json& j, T& v, LoadContext&, const std::string&) {
        if (j.is_string()) {
            // Authored data may say "inf" for an unbreakable joint.
            auto s = j.get<std::string>();
            if (s == "inf" || s == "Infinity") { v = std::numeric_limits<T>::infinity(); return {}; }
            if (s == "-inf" || s == "-Infinity") { v = -std::numeric_limits<T>::infinity(); return {}; }
        }
        if (!j.is_number()) return "expected a number";
        // A double past FLT_MAX would silently become infinity as a float.
        if (!detail::FloatFits<T>(j.get<double>())) return "number out of range";
        v = static_cast<T>(j.get<double>());
        return {};
    }
    static Json Write(const T& v, SaveContext&) {
        if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
        return v;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : TrivialCopy<T> {
    static std::string Read(const Json& j, T& v, LoadContext&, const std::string&) {
        if (!j.is_number_integer()) return "expected an integer (enum value)";
        using U = std::underlying_type_t<T>;
        if (!detail::IntegerFits<U>(j) || !IsEnumValue(static_cast<T>(detail::IntegerAs<U>(j))))
            return "no member of the enumeration has the value " + j.dump();
        v = static_cast<T>(detail::IntegerAs<U>(j));
        return {};
    }
    static Json Write(const T& v, SaveContext&) { return static_cast<long long>(v); }
};

template <>
struct FieldCodec<std::string> : TrivialCopy<std::string> {
    static std::string Read(const Json& j, std::string& v, LoadContext&, const std::string&) {
        if (!j.is_string()) return "expected a string";
        v = j.get<std::string>();
        return {};
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
};

namespace detail {
// Reads an array of exactly n numbers.
std::string ReadFloats(const Json& j, float* out, int n);
} // namespace detail

template <>
struct FieldCodec<Vector2> : TrivialCopy<Vector2> {
    static std::string Read(const Json& j, Vector2& v, LoadContext&, const std::string&) {
        float f[2];
        auto e = detail::ReadFloats(j, f, 2);
        if (e.empty()) v = {f[0], f[1]};
        return e;
    }
    static Json Write(const Vector2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> : TrivialCopy<Vector3> {
    static std::string Read(const Json& j, Vector3& v, LoadContext&, const std::string&) {
        float f[3];
        auto e = detail::ReadFloats(j, f, 3);
        if (e.empty()) v = {f[0], f[1], f[2]};
        return e;
    }
    static Json Write(const Vector3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vector4> : TrivialCopy<Vector4> {
    static std::string Read(const Json& j, Vector4& v, LoadContext&, const std::string&) {
        float f[4];
        auto e = detail::ReadFloats(j, f, 4);
        if (e.empty()) v = {f[0], f[1], f[2], f[3]};
        return e;
    }
    static Json Write(const Vector4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> : TrivialCopy<Quaternion> {
    static std::string Read(const Json& j, Quaternion& v, LoadContext&, const std::string&) {
        float f[3];
        auto e = detail::ReadFloats(j, f, 3);
        if (e.empty()) v = Quaternion::Euler(f[0], f[1], f[2]);
        return e;
    }
    static Json Write(const Quaternion& v, SaveContext&) {
        auto e = v.EulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};

// Colours as [r, g, b] / [r, g, b, a] in 0..1 or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : TrivialCopy<Color> {
    static std::string Read(const Json& j, Color& v, LoadContext&, const std::string&);
    static Json Write(const Color& v, SaveContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// Refs: "#id" (the object, or its component of the field's type), "#id:Type", "#id/Child/Path"
// and "#id/Child/Path:Type" (below that object, as Transform::Find reads the path), "@Resource/Path"
// (a template in the resources), or null.
namespace detail {
std::string ResolveRef(const std::string& text, LoadContext& ctx, Object*& out,
                       bool wantsGameObject, const std::function<Object*(GameObject*)>& pick);
std::string RefText(const Object* target, SaveContext& ctx);
GameObject* ObjectOf(Object* object);
} // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Read(const Json& j, Ref<T>& v, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return "expected a reference (\"#id\", \"#id:Type\", \"@Path\") or null";
        auto text = j.get<std::string>();
        Ref<T>* field = &v;
        LoadContext* c = &ctx;
        ctx.AddFixup(
            [field, text, c]() -> std::string {
                Object* out = nullptr;
                auto err = detail::ResolveRef(text, *c, out, std::is_same_v<T, GameObject>,
                                              [](GameObject* go) -> Object* { return PickFrom(go); });
                if (!err.empty()) return err;
                T* typed = dynamic_cast<T*>(out);
                if (!typed) return "reference " + text + " has no object of the field's type";
                *field = typed;
                return {};
            },
            path);
        return {};
    }
    static Json Write(const Ref<T>& v, SaveContext& ctx) {
        if (!v) return nullptr;
        return detail::RefText(v.Get(), ctx);
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneContext& ctx) {
        T* src = s.Get();
        d = src ? static_cast<T*>(ctx.Remap(src)) : nullptr;
    }
    static Object* PickFrom(GameObject* go);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Read(const Json& j, std::vector<T>& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_array()) return "expected an array";
        // Elements are read in place; refs inside keep their addresses, so size first.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto p = path + "/" + std::to_string(i);
            auto e = FieldCodec<T>::Read(j[i], v[i], ctx, p);
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        }
        return {};
    }
    static Json Write(const std::vector<T>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(d[i], s[i], ctx);
    }
};

template <class T>
concept HasFieldsTemplate = requires(T& t, FieldVisitor& v) { t.Fields(v); };

// Authored records (a struct of fields inside a component).
template <class T>
struct FieldCodec<T, std::enable_if_t<HasFieldsTemplate<T>>> {
    static std::string Read(const Json& j, T& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_object()) return "expected an object";
        FieldList list;
        v.Fields(list);
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto* e = list.Find(it.key());
            if (!e) return "unknown field '" + it.key() + "'";
            auto err = e->ops->read(*it, e->field, ctx, path + "/" + it.key());
            if (!err.empty()) return it.key() + ": " + err;
        }
        return {};
    }
    static Json Write(const T& v, SaveContext& ctx) {
        FieldList list;
        const_cast<T&>(v).Fields(list);
        Json o = Json::object();
        for (auto& e : list.entries) o[e.name] = e.ops->write(e.field, ctx);
        return o;
    }
    static void Copy(T& d, const T& s, const CloneContext& ctx) {
        FieldList ld, ls;
        d.Fields(ld);
        const_cast<T&>(s).Fields(ls);
        for (size_t i = 0; i < ld.entries.size(); ++i)
            ld.entries[i].ops->copy(ld.entries[i].field, ls.entries[i].field, ctx);
    }
};

} // namespace platform
