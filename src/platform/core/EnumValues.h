// Whether a number read from a file names a member of an enumeration, found from the compiler's
// own spelling of each value, so no enumeration has to list its members twice. Members must lie
// in [ENUM_PROBE_MIN, ENUM_PROBE_MAX); an enumeration with its own `|` is a set of flags and
// takes any combination of its members' bits. A component that names an unknown value itself
// opts out with a hidden friend `constexpr bool EnumTakesAnyValue(E) { return true; }`.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

constexpr int ENUM_PROBE_MIN = -16;
constexpr int ENUM_PROBE_MAX = 320;

namespace enum_detail {

// An unnamed value is spelled as a cast, "(E)5" (GCC: "[with auto V = (E)5]", clang:
// "[V = (E)5]"); a member by its name, "E::Name", whose scope may itself hold parentheses
// ("(anonymous namespace)::E::Name"). So: named unless a number follows the last ')'.
template <auto V> constexpr bool IsNamed() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr auto eq = f.rfind("= ");
    if (eq == std::string_view::npos) return false;
    std::string_view value = f.substr(eq + 2);
    value = value.substr(0, value.find_first_of("];"));
    const auto close = value.rfind(')');
    if (close == std::string_view::npos) return !value.empty() && !(value[0] >= '0' && value[0] <= '9') && value[0] != '-';
    std::string_view rest = value.substr(close + 1);
    if (!rest.empty() && rest[0] == '-') rest.remove_prefix(1);
    if (rest.empty()) return true;
    for (char c : rest)
        if (c < '0' || c > '9') return true;
    return false;
}

template <class E, int... I> constexpr std::array<bool, sizeof...(I)> Named(std::integer_sequence<int, I...>) {
    return {IsNamed<static_cast<E>(I + ENUM_PROBE_MIN)>()...};
}

template <class E> constexpr auto NAMED =
    Named<E>(std::make_integer_sequence<int, ENUM_PROBE_MAX - ENUM_PROBE_MIN>());

template <class E> constexpr std::uint64_t FlagBits() {
    std::uint64_t bits = 0;
    for (int i = 0; i < ENUM_PROBE_MAX - ENUM_PROBE_MIN; ++i)
        if (NAMED<E>[i] && i + ENUM_PROBE_MIN > 0) bits |= static_cast<std::uint64_t>(i + ENUM_PROBE_MIN);
    return bits;
}

} // namespace enum_detail

template <class E>
concept FlagEnum = std::is_enum_v<E> && requires(E a) {
    { a | a } -> std::same_as<E>;
};

template <class E> constexpr bool IsEnumValue(E value) {
    static_assert(std::is_enum_v<E>);
    const auto n = static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
    if constexpr (requires { EnumTakesAnyValue(value); }) {
        return EnumTakesAnyValue(value);
    } else if constexpr (FlagEnum<E>) {
        constexpr std::uint64_t bits = enum_detail::FlagBits<E>();
        return n >= 0 && (static_cast<std::uint64_t>(n) & ~bits) == 0;
    } else {
        if (n < ENUM_PROBE_MIN || n >= ENUM_PROBE_MAX) return false;
        return enum_detail::NAMED<E>[static_cast<std::size_t>(n - ENUM_PROBE_MIN)];
    }
}

} // namespace platform
