/*
 * Makes the local services of one data folder on demand and hands them out as shared pointers. The
 * getters lock one mutex, create their service on the first call and return the same object
 * afterwards. Analytics and attribution write to one event log, and messaging is built on the same
 * installations object that callers get. Flush and the destructor push out the event log and the
 * crash log, while printing stored events works from the folder alone.
 */
#include "platform/sdk/local/LocalSdk.h"

#include "platform/sdk/local/EventLog.h"
#include "platform/sdk/local/EventText.h"
#include "platform/sdk/local/LocalAnalytics.h"
#include "platform/sdk/local/LocalAttribution.h"
#include "platform/sdk/local/LocalCrashReporting.h"
#include "platform/sdk/local/LocalFirebaseApp.h"
#include "platform/sdk/local/LocalInstallations.h"
#include "platform/sdk/local/LocalMessaging.h"
#include "platform/sdk/local/LocalRemoteConfig.h"
#include "platform/sdk/local/TestAdNetwork.h"

#include "platform/core/AppSettings.h"

namespace platform::sdk {

LocalSdk::LocalSdk(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {}

std::unique_ptr<SdkBackend> CreateSdkBackend(const std::filesystem::path& dataDir) {
    return std::make_unique<LocalSdk>(dataDir);
}

// Takes no lock, so calls on other threads must have ended. Services that were never asked for are
// not created just to be closed.
LocalSdk::~LocalSdk() {
    // Closing stores what is pending; services other threads still hold then drop new events.
    if (_log) _log->Close();
    if (_services.crash) _services.crash->Flush();
}

// Expects _mutex to be held and does not lock it: the getters already have it, and a second lock
// by the same thread would deadlock.
std::shared_ptr<EventLog> LocalSdk::Log() {
    if (!_log) {
        // The opener captures its own copy of the path, not this object, because a service may
        // keep the log alive after LocalSdk is gone.
        auto file = _dataDir / EVENT_STORE_FILE;
        _log = std::make_shared<EventLog>([file](bool startFresh, std::string* error) {
            return OpenSqliteEventStore(file, startFresh, error);
        });
    }
    return _log;
}

std::shared_ptr<LocalInstallations> LocalSdk::Ids() {
    if (!_services.installations)
        _services.installations = std::make_shared<LocalInstallations>(_dataDir / INSTALLATION_FILE);
    return _services.installations;
}

std::shared_ptr<FirebaseApp> LocalSdk::App() {
    std::lock_guard lock(_mutex);
    if (!_services.app) _services.app = std::make_shared<LocalFirebaseApp>();
    return _services.app;
}

std::shared_ptr<Analytics> LocalSdk::GetAnalytics() {
    std::lock_guard lock(_mutex);
    if (!_services.analytics) _services.analytics = std::make_shared<LocalAnalytics>(Log());
    return _services.analytics;
}

std::shared_ptr<CrashReporting> LocalSdk::GetCrashReporting() {
    std::lock_guard lock(_mutex);
    if (!_services.crash) _services.crash = std::make_shared<LocalCrashReporting>(_dataDir / CRASH_LOG_FILE);
    return _services.crash;
}

std::shared_ptr<RemoteConfig> LocalSdk::GetRemoteConfig() {
    std::lock_guard lock(_mutex);
    if (!_services.remoteConfig)
        _services.remoteConfig =
            std::make_shared<LocalRemoteConfig>(_dataDir / REMOTE_CONFIG_FILE, CreateCurlHttpFetcher());
    return _services.remoteConfig;
}

std::shared_ptr<Installations> LocalSdk::GetInstallations() {
    std::lock_guard lock(_mutex);
    return Ids();
}

std::shared_ptr<Messaging> LocalSdk::GetMessaging() {
    std::lock_guard lock(_mutex);
    if (!_services.messaging) _services.messaging = std::make_shared<LocalMessaging>(Ids());
    return _services.messaging;
}

std::shared_ptr<Attribution> LocalSdk::GetAttribution() {
    std::lock_guard lock(_mutex);
    if (!_services.attribution) _services.attribution = std::make_shared<LocalAttribution>(Log());
    return _services.attribution;
}

std::shared_ptr<Mediation> LocalSdk::GetMediation() {
    std::lock_guard lock(_mutex);
    if (!_services.mediation)
        _services.mediation = TestAdNetwork::Create(AppSettings::Current().testAdNetwork);
    return _services.mediation;
}

bool LocalSdk::Flush() {
    std::shared_ptr<EventLog> log;
    std::shared_ptr<LocalCrashReporting> crash;
    {
        // Only the pointers are copied under the lock, so getters on other threads need not wait
        // while the flushes run.
        std::lock_guard lock(_mutex);
        log = _log;
        crash = _services.crash;
    }
    bool ok = true;
    // Flush stands left of && so that it runs even after an earlier failure; the other order would
    // skip the crash log once the event log failed. With nothing created yet the result is true.
    if (log) ok = log->Flush() && ok;
    if (crash) ok = crash->Flush() && ok;
    return ok;
}

int LocalSdk::PrintEvents(const std::filesystem::path& dataDir, std::optional<long long> tail, std::FILE* out,
                          std::FILE* err) {
    std::string error;
    const bool ok = ReadSqliteEvents(
        dataDir / EVENT_STORE_FILE, tail,
        [out](const StoredEvent& e) {
            const std::string line = EventText::Line(e);
            std::fprintf(out, "%s\n", line.c_str());
        },
        &error);
    // The result is meant as a process exit status: 0 for success, 1 after the error line.
    if (ok) return 0;
    std::fprintf(err, "ragdoll: --events: %s\n", error.c_str());
    return 1;
}

} // namespace platform::sdk
