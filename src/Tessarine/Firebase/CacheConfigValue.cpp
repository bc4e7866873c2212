/*
 * Converts the cached text anew on each call and stores no result, so a malformed value throws
 * when it is read and not when the cache loads.
 */
#include "Tessarine/Firebase/CacheConfigValue.h"

#include "platform/sdk/InvariantNumber.h"

namespace Tessarine::FirebaseManagerNS {

std::int64_t CacheConfigValue::LongValue() const {
    return platform::sdk::InvariantNumber::ParseInt64(Data);
}

double CacheConfigValue::DoubleValue() const {
    return platform::sdk::InvariantNumber::ParseDouble(Data);
}

bool CacheConfigValue::BooleanValue() const {
    if (Data == "true") return true;
    if (Data == "false") return false;
    throw platform::sdk::FormatError("ConfigValue '" + Data + "' is not a boolean value");
}

} // namespace Tessarine::FirebaseManagerNS
