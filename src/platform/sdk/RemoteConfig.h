// Remote configuration: fetch values from the configured source (at most once per cache
// expiration), activate them, read one or all with in-app defaults behind them. Fetch and
// activate report on a worker thread; reads and defaults are for the main thread.
#pragma once

#include "platform/sdk/ConfigValue.h"
#include "platform/sdk/SdkTask.h"

#include <functional>
#include <map>
#include <string>

namespace platform::sdk {

// Codes of the FirebaseException a failed fetch carries.
struct RemoteConfigError {
    // The source could not be reached: none configured, no network, refused, timed out.
    static constexpr int SOURCE_UNREACHABLE = 1;
    // The source answered, but not with a usable document: not 200, too large, malformed.
    static constexpr int BAD_ANSWER = 2;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    // Values fetched less than `cacheExpirationSeconds` ago are kept without asking the source.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskResult<Done>)> done) = 0;
    // Makes the last fetched values the active ones; true when that changed them.
    virtual void ActivateAsync(std::function<void(TaskResult<bool>)> done) = 0;
    virtual void SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                  std::function<void(TaskResult<Done>)> done = {}) = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    // Every active and default key with the value a read would give.
    virtual std::map<std::string, ConfigValue> AllValues() const = 0;
};

} // namespace platform::sdk
