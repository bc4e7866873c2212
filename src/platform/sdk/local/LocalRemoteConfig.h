// Local stand-in of remote configuration. A fetch reads the document at the settings file's
// `remote_config_url` (file://, http://, https://), {"entries": {"key": "text", ...}}, unless the
// last one came from the same URL and is younger than the cache expiration (a fetch time ahead of
// the clock is expired); activation makes it the active set. Fetched
// and active values and the fetch time persist in the data folder, so the expiration holds
// across runs. A relative file:// URL is read below the asset folder. No URL, no network
// (whatever the URL: the real service is remote), an unreachable source, a non-200 answer or a
// malformed document fail the fetch with a FirebaseException (RemoteConfigError codes).
// Fetches hold the headless clock. Main thread calls; fetch and activate finish on a worker.
#pragma once

#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/local/HttpFetcher.h"
#include "platform/sdk/local/TaskThread.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::sdk {

class LocalRemoteConfig final : public RemoteConfig {
public:
    LocalRemoteConfig(std::filesystem::path stateFile, std::unique_ptr<HttpFetcher> fetcher,
                      HttpRequestOptions http = {});

    void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskResult<Done>)> done) override;
    void ActivateAsync(std::function<void(TaskResult<bool>)> done) override;
    void SetDefaultsAsync(std::map<std::string, std::string> defaults,
                          std::function<void(TaskResult<Done>)> done = {}) override;
    ConfigValue GetValue(const std::string& key) const override;
    std::map<std::string, ConfigValue> AllValues() const override;

    // "file://" followed by a relative path names a file below the asset folder
    // ("file://config/remote_config.json"); every other URL comes back as it is.
    static std::string ResolveAssetUrl(const std::string& url);

private:
    using Values = std::map<std::string, std::string>;
    void Load();
    void Save(); // worker thread
    // What a fetch comes to without asking the source (a young cache, no URL, no network).
    std::optional<TaskResult<Done>> Precheck(const std::string& url, bool reachable, double expiration);
    TaskResult<Done> Accept(const std::string& url, HttpResponse answer);

    std::filesystem::path _stateFile;
    std::unique_ptr<HttpFetcher> _fetcher;
    HttpRequestOptions _http;

    mutable std::mutex _mutex;
    Values _defaults;
    std::optional<Values> _fetched;
    Values _active;
    double _fetchedAt = 0; // seconds since 1970 of the last successful fetch
    std::string _fetchedUrl; // where it came from: another URL in the settings fetches anew

    TaskThread _thread; // last: joins before anything else goes
};

} // namespace platform::sdk
