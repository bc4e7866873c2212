// The local copy of the last fetched remote configuration, kept in the preference
// "REMOTE_CONFIG_CACHE" and seeded from the "DefaultConfigValue" asset on first run, for reads
// made before a fetch has succeeded in this run. Loaded on first use; main thread only.
#pragma once

#include "Tessarine/Firebase/CacheRemoteConfigData.h"

#include <cstddef>

namespace platform {
class Object;
}

namespace Tessarine::FirebaseManagerNS {

class CacheRemoteConfig {
public:
    static constexpr const char* PREF_KEY = "REMOTE_CONFIG_CACHE";
    // Bytes of the cache's JSON form it takes: a larger remote document is not cached (the old
    // cache stays, with a line), and a larger stored cache is read as none.
    static constexpr std::size_t MAX_CACHE_BYTES = 256 * 1024;

    static CacheRemoteConfigData& data();
    // The cached value of `key`, or null.
    static CacheConfigValue* GetConfig(const std::string& key);
    static void Load();
    static void Save();
    // On success, the cache becomes every value the service now holds, and is saved (unless its
    // JSON form is over MAX_CACHE_BYTES).
    static void OnFetchRemoteConfig(platform::Object* sender, bool success);

    // A new engine is a new run: the next use loads again, from the prefs then open.
    static void ResetRunState();
};

} // namespace Tessarine::FirebaseManagerNS
