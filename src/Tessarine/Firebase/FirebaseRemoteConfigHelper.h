// Remote configuration for the game: starts one fetch once firebase is ready, tells subscribers
// when it has ended, and answers typed reads with a caller's default. Until a fetch has
// succeeded in this run, reads come from the local cache (when `_cacheConfig` is Yes) or the
// default. One per app, on a persistent scene object. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/SdkTask.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tessarine::FirebaseManagerNS {

enum class CacheSetting { No = 0, Yes = 1 };

class FirebaseRemoteConfigHelper : public platform::Component {
public:
    using FetchHandler = std::function<void(platform::Object* sender, bool success)>;

    // Empty until the first fetch ends; true after a completed fetch; false after a failed one or
    // when firebase is not available. A failure never turns true back into false.
    static std::optional<bool> initSuccess;
    // Raised, with no sender, when a fetch attempt ends.
    static platform::Event<platform::Object*, bool> onFetchComplete;

    std::string firebaseInstanceId; // the installation id once obtained; empty before

    // The live helper; with none, a persistent "FirebaseRemoteConfigHelper Temp" is made.
    static FirebaseRemoteConfigHelper* instance();
    static bool HasInitialized(bool logError = true);

    // GetInt alone catches a failing service read (logged, default returned); the others let a
    // conversion failure reach the caller, as does any failing cached conversion.
    static int GetInt(const std::string& key, int defaultValue = 0); // low 32 bits of the 64-bit value
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static bool GetBool(const std::string& key, bool defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);

    // At once when a fetch has ended, else on onFetchComplete (where it stays). A `subscriber`
    // key lets its owner remove the handler (onFetchComplete.Remove(key)) when it goes first.
    static void CheckAndHandleFetchConfig(FetchHandler callback, const void* subscriber = nullptr);
    std::string GetFirebaseInstallationId();
    static std::shared_ptr<platform::sdk::RemoteConfig> GetFirebaseInstance();
    // Starts a fetch when firebase is ready.
    void FetchData();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // A new engine is a new run: no fetch has ended and nobody is subscribed.
    static void ResetRunState();

private:
    void OnFirebaseReady(platform::Object* sender, bool isReady);
    platform::Routine Init();
    platform::Routine FetchDataAsync();
    // The one completion callback of every fetch: `task` is the activation, or null on failure.
    static void OnFetchCompleted(const platform::sdk::TaskResult<bool>* task);
    static void ReportFetchFailure(std::exception_ptr failure);

    CacheSetting _cacheConfig = CacheSetting::No;
    bool showFirebaseInstanceId = false; // debug builds: copy the installation id and log it

    static platform::Ref<FirebaseRemoteConfigHelper> _instance;
};

} // namespace Tessarine::FirebaseManagerNS
