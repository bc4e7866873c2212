// What provides the outside services of one run, all in one data folder. The game's build uses
// the local stand-ins (platform/sdk/local); a phone build would put the vendors' libraries here.
// Any thread; destruction stores what is pending.
#pragma once

#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/sdk/FirebaseApp.h"
#include "platform/sdk/Installations.h"
#include "platform/sdk/Mediation.h"
#include "platform/sdk/Messaging.h"
#include "platform/sdk/RemoteConfig.h"

#include <filesystem>
#include <memory>

namespace platform::sdk {

class SdkBackend {
public:
    virtual ~SdkBackend() = default;

    virtual std::shared_ptr<FirebaseApp> App() = 0;
    virtual std::shared_ptr<Analytics> GetAnalytics() = 0;
    virtual std::shared_ptr<CrashReporting> GetCrashReporting() = 0;
    virtual std::shared_ptr<RemoteConfig> GetRemoteConfig() = 0;
    virtual std::shared_ptr<Installations> GetInstallations() = 0;
    virtual std::shared_ptr<Messaging> GetMessaging() = 0;
    virtual std::shared_ptr<Attribution> GetAttribution() = 0;
    virtual std::shared_ptr<Mediation> GetMediation() = 0;

    // Pending events and crash-log lines on disk; false when some could not be stored (logged).
    virtual bool Flush() = 0;
};

// One kept service of each kind: the run's services and a backend's own cache hold the same
// list. A backend names its own kinds where it needs calls beyond the service's.
template <class Crash = CrashReporting, class Ids = Installations> struct SdkServiceSlots {
    std::shared_ptr<FirebaseApp> app;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<Crash> crash;
    std::shared_ptr<RemoteConfig> remoteConfig;
    std::shared_ptr<Ids> installations;
    std::shared_ptr<Messaging> messaging;
    std::shared_ptr<Attribution> attribution;
    std::shared_ptr<Mediation> mediation;
};

// Each service is made on first use.
std::unique_ptr<SdkBackend> CreateSdkBackend(const std::filesystem::path& dataDir);

} // namespace platform::sdk
