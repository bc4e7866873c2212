// Analytics events and user properties. Any thread may call; the service queues its work and
// never blocks the caller on I/O.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform::sdk {

// Whole numbers of any width (not bool) are integer parameters.
template <class T>
concept NonBoolIntegral = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// One event parameter: a name with a text, 64-bit integer or floating value.
struct Parameter {
    using ValueType = std::variant<std::string, std::int64_t, double>;
    std::string Name;
    ValueType Value;

    Parameter() = default;
    Parameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    Parameter(std::string name, const char* value) : Name(std::move(name)), Value(std::string(value)) {}
    template <NonBoolIntegral Integer>
    Parameter(std::string name, Integer value)
        : Name(std::move(name)), Value(static_cast<std::int64_t>(value)) {}
    Parameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
    Parameter(std::string name, float value) : Name(std::move(name)), Value(static_cast<double>(value)) {}
    bool operator==(const Parameter&) const = default;
};

class Analytics {
public:
    // The standard screen-view event and its parameters.
    static constexpr const char* EVENT_SCREEN_VIEW = "screen_view";
    static constexpr const char* PARAMETER_SCREEN_NAME = "screen_name";
    static constexpr const char* PARAMETER_SCREEN_CLASS = "screen_class";

    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetUserProperty(std::string name, std::string value) = 0;
};

} // namespace platform::sdk
