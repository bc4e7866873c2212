// The local copy of the last fetched remote configuration, kept in the preference
// "REMOTE_CONFIG_CACHE" and seeded from the "DefaultConfigValue" asset on first run, for reads
// made before a fetch has succeeded in this run. Loaded on first use; main thread only.
#pragma once

#include "Tessarine/Firebase/CacheRemoteConfigData.h"

namespace platform {
class Object;
}

namespace Tessarine::FirebaseManagerNS {

class CacheRemoteConfig {
public:
    static constexpr const char* PREF_KEY = "REMOTE_CONFIG_CACHE";

    static CacheRemoteConfigData& data();
    // The cached value of `key`, or null.
    static CacheConfigValue* GetConfig(const std::string& key);
    static void Load();
    static void Save();
    // On success, the cache becomes every value the service now holds, and is saved.
    static void OnFetchRemoteConfig(platform::Object* sender, bool success);

    // A new engine is a new run: the next use loads again, from the prefs then open.
    static void ResetRunState();
};

} // namespace Tessarine::FirebaseManagerNS
