/*
 * Keeps one in-memory copy of the remote configuration and mirrors it as JSON in a preference. The
 * first access fills the copy from the preference, or from the authored defaults when that yields
 * no entries; later reads use memory. A successful fetch replaces both copies as a whole, and a
 * failed one touches neither.
 */
#include "Tessarine/Firebase/CacheRemoteConfig.h"

#include "Tessarine/Firebase/DefaultConfigValue.h"
#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"
#include "platform/core/Debug.h"
#include "platform/core/JsonMapper.h"
#include "platform/core/PlayerPrefs.h"

#include <optional>

namespace Tessarine::FirebaseManagerNS {

namespace {
// An empty optional means nothing has been loaded in this run, which differs from a loaded cache
// that holds no keys.
std::optional<CacheRemoteConfigData>& Loaded() {
    static std::optional<CacheRemoteConfigData> d;
    return d;
}
} // namespace

CacheRemoteConfigData& CacheRemoteConfig::data() {
    if (!Loaded()) Load();
    return *Loaded();
}

void CacheRemoteConfig::Load() {
    auto& loaded = Loaded();
    loaded.emplace();
    if (platform::PlayerPrefs::HasKey(PREF_KEY)) {
        // A damaged cache is only a cache: say so and start from the defaults.
        std::string error;
        const std::string stored = platform::PlayerPrefs::GetString(PREF_KEY);
        if (stored.size() > MAX_CACHE_BYTES) {
            platform::Debug::LogError(std::string(PREF_KEY) + ": the cached remote configuration is " +
                                      std::to_string(stored.size()) + " bytes, over the limit of " +
                                      std::to_string(MAX_CACHE_BYTES) + "; starting from the defaults");
        } else if (!platform::JsonMapper::FromJsonOverwrite(stored, *loaded, &error)) {
            platform::Debug::LogError(std::string(PREF_KEY) +
                                      ": the cached remote configuration cannot be read (" + error +
                                      "); starting from the defaults");
            // Discards whatever the failed parse may have written, so the check below finds an
            // empty map and seeds it.
            loaded.emplace();
        }
    }
    // Defaults seed only a wholly empty cache. With a single stored key, none of them are merged
    // in.
    if (!loaded->configData.empty()) return;
    auto defaults = DefaultConfigValue::Load();
    if (!defaults) return;
    for (auto& value : defaults->configValues) {
        if (!loaded->configData.emplace(value.Key, value).second)
            platform::Debug::LogError("Resources/DefaultConfigValue.json: the key '" + value.Key +
                                      "' is listed more than once; the first one is kept");
    }
}

// The pointer leads into the cache's own map. Load, a successful fetch or ResetRunState replaces
// that map, so use the result at once and do not keep it.
CacheConfigValue* CacheRemoteConfig::GetConfig(const std::string& key) {
    auto& config = data().configData;
    auto it = config.find(key);
    return it == config.end() ? nullptr : &it->second;
}

void CacheRemoteConfig::Save() {
    platform::PlayerPrefs::SetString(PREF_KEY, platform::JsonMapper::ToJson(data()));
}

void CacheRemoteConfig::OnFetchRemoteConfig(platform::Object*, bool success) {
    if (!success) return;
    // Copied first, so a failing service leaves the old cache as it was.
    std::map<std::string, CacheConfigValue> copy;
    for (auto& [key, value] : FirebaseRemoteConfigHelper::GetFirebaseInstance()->AllValues())
        copy.emplace(key, CacheConfigValue(key, value.StringValue()));
    CacheRemoteConfigData next;
    next.configData = std::move(copy);
    // Serialized before anything changes, so the limit is checked on the exact text to be stored
    // and a refusal leaves memory and preference as they were.
    std::string text = platform::JsonMapper::ToJson(next);
    if (text.size() > MAX_CACHE_BYTES) {
        platform::Debug::LogError(std::string(PREF_KEY) + ": the remote configuration is " +
                                  std::to_string(text.size()) + " bytes in the cache, over the limit of " +
                                  std::to_string(MAX_CACHE_BYTES) + "; the cache keeps its old values");
        return;
    }
    data() = std::move(next);
    platform::PlayerPrefs::SetString(PREF_KEY, std::move(text));
}

void CacheRemoteConfig::ResetRunState() {
    Loaded().reset();
}

} // namespace Tessarine::FirebaseManagerNS
