// Maps plain records to compact JSON and back; a record lists its fields once in `Fields(v)`.
// Stateless and thread-safe; a failed read leaves the record as it was and names the member path.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/EnumValues.h"
#include "platform/core/Json.h"

namespace platform {

namespace jsonmapper_detail {

// Only used to ask whether a type declares `template <class V> void Fields(V&)`.
struct FieldProbe {
    template <class F> void operator()(std::string_view, F&) {}
};

} // namespace jsonmapper_detail

// Anything with a field list is written as a JSON object, nested records included.
template <class T>
concept JsonRecord = std::is_class_v<T> && requires(T& t, jsonmapper_detail::FieldProbe& probe) {
    t.Fields(probe);
};

// Supported members: bool, integers, enums (as integers), float, double, std::string, records,
// std::vector<supported> and std::map<std::string, supported>. An integer outside its member's
// type, or an enum value with no member, is an error naming the member; a record with
// `std::string Validate() const` is refused when that returns a reason. Reading matches exact member
// names; absent members keep their current values; unknown members are skipped; a JSON float
// for an integer member is a type error; an integer for a float member is fine. Non-finite
// floats have no JSON form and are written as null, which does not read back.
class JsonMapper {
public:
    template <JsonRecord T> static Json ToJsonValue(const T& record);
    // Members in declaration order, no white space: {"level":1,"name":"a"}.
    template <JsonRecord T> static std::string ToJson(const T& record);

    // Overwrites what the text holds. On failure returns false, leaves `record` unchanged and
    // puts the reason in `error` ("items[2].count: expected an integer"); with no `error` to
    // fill, the reason is logged as an error instead.
    template <JsonRecord T>
    static bool FromJsonOverwrite(std::string_view text, T& record, std::string* error = nullptr);
    template <JsonRecord T>
    static bool FromJsonValue(const Json& value, T& record, std::string* error = nullptr);

    // A fresh record from its defaults; on failure the defaults themselves.
    template <JsonRecord T> static T FromJson(std::string_view text, std::string* error = nullptr);
    template <JsonRecord T>
    static std::optional<T> TryFromJson(std::string_view text, std::string* error = nullptr);

private:
    // Not templates, so they live in JsonMapper.cpp.
    static bool Parse(std::string_view text, Json& out, std::string& error);
    static std::string Dump(const Json& value);
    // The double that prints as the float's shortest decimal form and still reads back as it.
    static double FloatToJsonNumber(float value);
    static void Report(std::string message, std::string* error);

    template <class F> static Json ToValue(const F& value);
    // `path` is the member path so far; it is restored before returning, failure or not.
    template <class F> static bool ReadValue(const Json& json, F& out, std::string& path, std::string& error);
    template <class F> static bool ReadInteger(const Json& json, F& out, std::string& error);
    static bool Fail(const std::string& path, std::string_view what, std::string& error);

    template <class F> struct IsVector : std::false_type {};
    template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};
    template <class F> struct IsStringMap : std::false_type {};
    template <class E, class C, class A>
    struct IsStringMap<std::map<std::string, E, C, A>> : std::true_type {};
    template <class> static constexpr bool UNSUPPORTED = false;

    struct Writer {
        Json& object;
        template <class F> void operator()(std::string_view name, const F& field) {
            object[std::string(name)] = ToValue(field);
        }
    };

    struct Reader {
        const Json& object;
        std::string& path;
        std::string& error;
        bool failed = false;
        template <class F> void operator()(std::string_view name, F& field) {
            if (failed) return;
            auto it = object.find(std::string(name));
            if (it == object.end()) return;
            const size_t mark = path.size();
            if (!path.empty()) path += '.';
            path += name;
            failed = !ReadValue(*it, field, path, error);
            path.resize(mark);
        }
    };
};

template <class F> Json JsonMapper::ToValue(const F& value) {
    if constexpr (std::is_same_v<F, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<F>) {
        return static_cast<std::underlying_type_t<F>>(value);
    } else if constexpr (std::is_integral_v<F>) {
        return value;
    } else if constexpr (std::is_same_v<F, float>) {
        return FloatToJsonNumber(value);
    } else if constexpr (std::is_same_v<F, double>) {
        return value;
    } else if constexpr (std::is_same_v<F, std::string>) {
        return value;
    } else if constexpr (IsVector<F>::value) {
        auto array = Json::array();
        // Explicit element type so std::vector<bool>'s proxies convert.
        for (const auto& element : value)
            array.push_back(ToValue<typename F::value_type>(element));
        return array;
    } else if constexpr (IsStringMap<F>::value) {
        auto object = Json::object();
        // The map's keys are unique already: appended, not looked up one by one (the ordered
        // object's lookup is a linear search, and a cache of 100 k keys would take seconds).
        auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(
            object.template get_ref<Json::object_t&>());
        members.reserve(value.size());
        for (const auto& [key, element] : value)
            members.emplace_back(key, ToValue(element));
        return object;
    } else if constexpr (JsonRecord<F>) {
        auto object = Json::object();
        Writer writer{object};
        // Field lists are written once for reading and writing, so they are not const; the
        // writer only reads through them.
        const_cast<F&>(value).Fields(writer);
        return object;
    } else {
        static_assert(UNSUPPORTED<F>, "JsonMapper: unsupported member type");
    }
}

template <class F> bool JsonMapper::ReadInteger(const Json& json, F& out, std::string& error) {
    if (!json.is_number_integer()) return (error = "expected an integer", false);
    if (json.is_number_unsigned()) {
        const auto u = json.get<std::uint64_t>();
        if (u > static_cast<std::make_unsigned_t<F>>(std::numeric_limits<F>::max()))
            return (error = "integer out of range", false);
        out = static_cast<F>(u);
    } else {
        const auto s = json.get<std::int64_t>();
        if (!std::in_range<F>(s)) return (error = "integer out of range", false);
        out = static_cast<F>(s);
    }
    return true;
}

template <class F>
bool JsonMapper::ReadValue(const Json& json, F& out, std::string& path, std::string& error) {
    if constexpr (std::is_same_v<F, bool>) {
        if (!json.is_boolean()) return Fail(path, "expected a boolean", error);
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<F> || std::is_integral_v<F>) {
        using Integer = typename std::conditional_t<std::is_enum_v<F>, std::underlying_type<F>,
                                                    std::type_identity<F>>::type;
        Integer n{};
        std::string what;
        if (!ReadInteger(json, n, what)) return Fail(path, what, error);
        if constexpr (std::is_enum_v<F>) {
            if (!IsEnumValue(static_cast<F>(n)))
                return Fail(path, "no member of the enumeration has the value " + std::to_string(n), error);
        }
        out = static_cast<F>(n);
        return true;
    } else if constexpr (std::is_same_v<F, float> || std::is_same_v<F, double>) {
        if (!json.is_number()) return Fail(path, "expected a number", error);
        const double d = json.get<double>();
        if constexpr (std::is_same_v<F, float>) {
            // Halfway past FLT_MAX is where rounding reaches infinity; FLT_MAX's own shortest
            // form (3.4028235e+38) lies above FLT_MAX and must still read.
            if (d >= 0x1.ffffffp+127 || d <= -0x1.ffffffp+127)
                return Fail(path, "number out of range", error);
        }
        out = static_cast<F>(d);
        return true;
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (!json.is_string()) return Fail(path, "expected a string", error);
        out = json.get<std::string>();
        return true;
    } else if constexpr (IsVector<F>::value) {
        if (!json.is_array()) return Fail(path, "expected an array", error);
        F result;
        result.reserve(json.size());
        const size_t mark = path.size();
        for (size_t i = 0; i < json.size(); ++i) {
            // Elements start from their defaults, not from what was in the list before.
            typename F::value_type element{};
            path += '[' + std::to_string(i) + ']';
            const bool ok = ReadValue(json[i], element, path, error);
            path.resize(mark);
            if (!ok) return false;
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsStringMap<F>::value) {
        if (!json.is_object()) return Fail(path, "expected an object", error);
        F result;
        const size_t mark = path.size();
        for (const auto& [key, value] : json.items()) {
            typename F::mapped_type element{};
            path += "[\"" + key + "\"]";
            const bool ok = ReadValue(value, element, path, error);
            path.resize(mark);
            if (!ok) return false;
            result.insert_or_assign(key, std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (JsonRecord<F>) {
        if (!json.is_object()) return Fail(path, "expected an object", error);
        // Nested records are overwritten in place, like the top level.
        Reader reader{json, path, error};
        out.Fields(reader);
        if (reader.failed) return false;
        // A record may judge its values as a whole once read ("LevelIndex: ..." or "").
        if constexpr (requires(const F& r) { { r.Validate() } -> std::convertible_to<std::string>; }) {
            std::string why = out.Validate();
            if (!why.empty()) return Fail(path, why, error);
        }
        return true;
    } else {
        static_assert(UNSUPPORTED<F>, "JsonMapper: unsupported member type");
    }
}

template <JsonRecord T> Json JsonMapper::ToJsonValue(const T& record) {
    return ToValue(record);
}

template <JsonRecord T> std::string JsonMapper::ToJson(const T& record) {
    return Dump(ToValue(record));
}

template <JsonRecord T> bool JsonMapper::FromJsonValue(const Json& value, T& record, std::string* error) {
    // Read into a copy so a failure halfway leaves nothing half-written.
    T copy = record;
    std::string path, what;
    if (!ReadValue(value, copy, path, what)) {
        Report(std::move(what), error);
        return false;
    }
    record = std::move(copy);
    return true;
}

template <JsonRecord T>
bool JsonMapper::FromJsonOverwrite(std::string_view text, T& record, std::string* error) {
    Json value;
    std::string what;
    if (!Parse(text, value, what)) {
        Report(std::move(what), error);
        return false;
    }
    return FromJsonValue(value, record, error);
}

template <JsonRecord T> T JsonMapper::FromJson(std::string_view text, std::string* error) {
    T record{};
    FromJsonOverwrite(text, record, error);
    return record;
}

template <JsonRecord T> std::optional<T> JsonMapper::TryFromJson(std::string_view text, std::string* error) {
    T record{};
    if (!FromJsonOverwrite(text, record, error)) return std::nullopt;
    return record;
}

} // namespace platform
