// One cached remote configuration value: its key and its text, as kept in the preference
// "REMOTE_CONFIG_CACHE". Its conversions are stricter than the service's: booleans are exactly
// "true" or "false". A plain record; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace Tessarine::FirebaseManagerNS {

class CacheConfigValue {
public:
    std::string Key;
    std::string Data;

    CacheConfigValue() = default;
    CacheConfigValue(std::string key, std::string data) : Key(std::move(key)), Data(std::move(data)) {}

    const std::string& StringValue() const { return Data; }
    // Invariant number rules; a text that is not a number throws platform::sdk::FormatError.
    std::int64_t LongValue() const;
    double DoubleValue() const;
    // "true" or "false", letter case as written; anything else throws platform::sdk::FormatError
    // "ConfigValue '<text>' is not a boolean value".
    bool BooleanValue() const;

    template <class V> void Fields(V& v) {
        v("Key", Key);
        v("Data", Data);
    }
};

} // namespace Tessarine::FirebaseManagerNS
