// The local stand-ins of one run, sharing one data folder:
//   events.db           analytics and attribution events (EventLog over the SQLite store)
//   crash.log           crash-report lines, custom keys and non-fatal errors
//   remote_config.json  fetched and active remote configuration, with the fetch time
//   installation_id     the installation id (the messaging token is derived from it)
// and the test ad network (settings file's "test_ad_network"), which stores nothing.
// Each service is made on first use. Any thread; destruction stores what is pending.
#pragma once

#include "platform/sdk/SdkBackend.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::sdk {

class EventLog;
class LocalCrashReporting;
class LocalInstallations;

class LocalSdk final : public SdkBackend {
public:
    static constexpr const char* EVENT_STORE_FILE = "events.db";
    static constexpr const char* CRASH_LOG_FILE = "crash.log";
    static constexpr const char* REMOTE_CONFIG_FILE = "remote_config.json";
    static constexpr const char* INSTALLATION_FILE = "installation_id";

    explicit LocalSdk(std::filesystem::path dataDir);
    ~LocalSdk() override;
    LocalSdk(const LocalSdk&) = delete;
    LocalSdk& operator=(const LocalSdk&) = delete;

    std::shared_ptr<FirebaseApp> App() override;
    std::shared_ptr<Analytics> GetAnalytics() override;
    std::shared_ptr<CrashReporting> GetCrashReporting() override;
    std::shared_ptr<RemoteConfig> GetRemoteConfig() override;
    std::shared_ptr<Installations> GetInstallations() override;
    std::shared_ptr<Messaging> GetMessaging() override;
    std::shared_ptr<Attribution> GetAttribution() override;
    std::shared_ptr<Mediation> GetMediation() override;

    bool Flush() override;

    // `ragdoll --events [--tail N]`: the folder's stored events, newest last, one line each on
    // `out`. 0, or 1 with a one-line error on `err` when the store cannot be read.
    static int PrintEvents(const std::filesystem::path& dataDir, std::optional<long long> tail,
                           std::FILE* out, std::FILE* err);

private:
    std::shared_ptr<EventLog> Log();           // under _mutex
    std::shared_ptr<LocalInstallations> Ids(); // under _mutex

    std::filesystem::path _dataDir;
    std::mutex _mutex;
    std::shared_ptr<EventLog> _log;
    // Crash log and installations by their own kinds: flushed, and shared with messaging.
    SdkServiceSlots<LocalCrashReporting, LocalInstallations> _services;
};

} // namespace platform::sdk
