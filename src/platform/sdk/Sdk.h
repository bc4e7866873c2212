// The outside services of this run: the local stand-ins (platform/sdk/local), unless a test put
// a scripted double in place. Getters are safe on any thread. A run ends with its engine: the
// orderly quit stores what is pending, and once the engine is gone every service is flushed,
// closed and forgotten, so the next engine (tests) starts over in its own data folder.
#pragma once

#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/sdk/FirebaseApp.h"
#include "platform/sdk/Installations.h"
#include "platform/sdk/Mediation.h"
#include "platform/sdk/Messaging.h"
#include "platform/sdk/RemoteConfig.h"

#include <cstdint>
#include <memory>

namespace platform::sdk {

class Sdk {
public:
    static std::shared_ptr<FirebaseApp> App();
    static std::shared_ptr<Analytics> GetAnalytics();
    static std::shared_ptr<CrashReporting> GetCrashReporting();
    static std::shared_ptr<RemoteConfig> GetRemoteConfig();
    static std::shared_ptr<Installations> GetInstallations();
    static std::shared_ptr<Messaging> GetMessaging();
    static std::shared_ptr<Attribution> GetAttribution();
    static std::shared_ptr<Mediation> GetMediation();

    // Scripted doubles for tests, in place until the run ends.
    static void Use(std::shared_ptr<FirebaseApp> service);
    static void Use(std::shared_ptr<Analytics> service);
    static void Use(std::shared_ptr<CrashReporting> service);
    static void Use(std::shared_ptr<RemoteConfig> service);
    static void Use(std::shared_ptr<Installations> service);
    static void Use(std::shared_ptr<Messaging> service);
    static void Use(std::shared_ptr<Attribution> service);
    static void Use(std::shared_ptr<Mediation> service);

    // Blocks until pending events and crash-log lines are on disk; false if some could not be
    // stored (logged).
    static bool Flush();
    // Flush, then close and drop every service; the next use opens them anew.
    static void EndRun();

    // True on the thread that runs the engine (or when no engine has run yet).
    static bool OnMainThread();
    // Changes whenever a service may have been replaced (Use, EndRun), so callers on hot paths
    // can keep the service they got and ask again only then.
    static std::uint64_t Generation();
};

// True once the module is registered; the program's module list names it so every link keeps it.
extern const bool SDK_MODULE;

} // namespace platform::sdk
