// One remote configuration value as the service holds it: its text and where it came from,
// with the service's typed conversions. A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace platform::sdk {

enum class ValueSource {
    StaticValue = 0,  // the key is neither fetched nor a default: reads as "", 0 or false
    DefaultValue = 1, // an in-app default
    RemoteValue = 2,  // fetched and activated
};

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string data, ValueSource source) : _data(std::move(data)), _source(source) {}

    ValueSource Source() const { return _source; }
    const std::string& StringValue() const { return _data; }
    // Conversions throw FormatError when a fetched or default text is not of the type; a static
    // value is the type's zero.
    std::int64_t LongValue() const;
    double DoubleValue() const;
    // True for "1", "true", "t", "yes", "y", "on"; false for "0", "false", "f", "no", "n", "off"
    // and ""; letter case ignored.
    bool BooleanValue() const;

private:
    std::string _data;
    ValueSource _source = ValueSource::StaticValue;
};

} // namespace platform::sdk
