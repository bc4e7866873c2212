/*
 * Fetches the remote configuration once firebase is ready and answers typed reads from the
 * service, the cache or the caller's default. Awake waits for readiness; Init then asks for the
 * installation id, sets the in-app defaults and starts the fetch. Fetch and activation run in one
 * coroutine, and both success and failure end in OnFetchCompleted. That settles the shared
 * initSuccess, which decides where reads come from, before it raises onFetchComplete.
 */
#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"

#include "Tessarine/Firebase/CacheRemoteConfig.h"
#include "Tessarine/Firebase/DefaultConfigValue.h"
#include "Tessarine/Firebase/FirebaseManager.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/sdk/FirebaseException.h"
#include "platform/sdk/Sdk.h"

#include <cstdint>
#include <stdexcept>

namespace Tessarine::FirebaseManagerNS {

using platform::Debug;
using platform::sdk::MainThreadTask;
using platform::sdk::Sdk;

REGISTER_COMPONENT(FirebaseRemoteConfigHelper);

std::optional<bool> FirebaseRemoteConfigHelper::initSuccess;
platform::Event<platform::Object*, bool> FirebaseRemoteConfigHelper::onFetchComplete;
platform::Ref<FirebaseRemoteConfigHelper> FirebaseRemoteConfigHelper::_instance;

namespace {

// The initializer runs for its side effect, registering ResetRunState with the engine; the bool
// itself is not read.
[[maybe_unused]] const bool RESET_EACH_RUN =
    platform::Engine::OnRunStart(&FirebaseRemoteConfigHelper::ResetRunState);

// Debug builds always ask the source; others keep a fetch for half a day.
constexpr double RELEASE_CACHE_EXPIRATION_SECONDS = 12 * 60 * 60;

// The authored defaults stand behind the fetched values: a document that leaves a key out reads
// the default, not 0. The first of a repeated key is kept, as the cache's seeding does.
std::map<std::string, std::string> InAppDefaults() {
    std::map<std::string, std::string> defaults;
    if (auto asset = DefaultConfigValue::Load())
        for (auto& value : asset->configValues)
            defaults.emplace(value.Key, value.Data);
    return defaults;
}

// Cuts to the low 32 bits instead of clamping: 4294967297 (2^32 + 1) becomes 1, and 4294967295
// becomes -1.
int LowBits(std::int64_t value) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

} // namespace

FirebaseRemoteConfigHelper* FirebaseRemoteConfigHelper::instance() {
    if (FirebaseRemoteConfigHelper* live = _instance.Get()) return live;
    Debug::LogWarning("No FirebaseRemoteConfigHelper instance found, new instance will be created.");
    // A helper made here keeps its default fields, with _cacheConfig at No, so reads through it
    // return the caller's default and skip the cache.
    auto* go = platform::GameObject::Create("FirebaseRemoteConfigHelper Temp");
    return go->AddComponent<FirebaseRemoteConfigHelper>();
}

bool FirebaseRemoteConfigHelper::HasInitialized(bool logError) {
    // No fetch ended yet (empty) and a failed one (false) both give false here. Look at
    // initSuccess itself to tell them apart.
    const bool ok = initSuccess.has_value() && *initSuccess;
    if (!ok && logError) Debug::Log("Firebase Remote has not initialized successfully.");
    return ok;
}

int FirebaseRemoteConfigHelper::GetInt(const std::string& key, int defaultValue) {
    if (HasInitialized(true)) {
        try {
            return LowBits(GetFirebaseInstance()->GetValue(key).LongValue());
        } catch (...) {
            Debug::LogError("Cant Get Remote Config Value For Key: " + key + " Return Default Value");
            return defaultValue;
        }
    }
    // Reached only while no fetch has succeeded. Since instance() makes a helper when none is
    // live, even a plain read can add an object to the scene.
    if (instance()->_cacheConfig == CacheSetting::Yes)
        if (auto* cached = CacheRemoteConfig::GetConfig(key)) return LowBits(cached->LongValue());
    return defaultValue;
}

float FirebaseRemoteConfigHelper::GetFloat(const std::string& key, float defaultValue) {
    // After a successful fetch defaultValue plays no part: the service's answer is returned even
    // for a key it does not hold. GetBool and GetString work the same way.
    if (HasInitialized(true)) return static_cast<float>(GetFirebaseInstance()->GetValue(key).DoubleValue());
    if (instance()->_cacheConfig == CacheSetting::Yes)
        if (auto* cached = CacheRemoteConfig::GetConfig(key))
            return static_cast<float>(cached->DoubleValue());
    return defaultValue;
}

bool FirebaseRemoteConfigHelper::GetBool(const std::string& key, bool defaultValue) {
    if (HasInitialized(true)) return GetFirebaseInstance()->GetValue(key).BooleanValue();
    if (instance()->_cacheConfig == CacheSetting::Yes)
        if (auto* cached = CacheRemoteConfig::GetConfig(key)) return cached->BooleanValue();
    return defaultValue;
}

std::string FirebaseRemoteConfigHelper::GetString(const std::string& key, const std::string& defaultValue) {
    if (HasInitialized(true)) return GetFirebaseInstance()->GetValue(key).StringValue();
    if (instance()->_cacheConfig == CacheSetting::Yes)
        if (auto* cached = CacheRemoteConfig::GetConfig(key)) return cached->StringValue();
    return defaultValue;
}

void FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(FetchHandler callback, const void* subscriber) {
    // Tests that an outcome exists, not that it is good: after a failure the callback runs at once
    // with false.
    if (initSuccess.has_value()) {
        if (callback) callback(nullptr, HasInitialized(true));
        return;
    }
    onFetchComplete.Add(subscriber, std::move(callback));
}

std::string FirebaseRemoteConfigHelper::GetFirebaseInstallationId() {
    // Called only for its log line. The id is returned whatever the answer, and is empty until
    // Init has obtained it.
    HasInitialized(true);
    return firebaseInstanceId;
}

std::shared_ptr<platform::sdk::RemoteConfig> FirebaseRemoteConfigHelper::GetFirebaseInstance() {
    return Sdk::GetRemoteConfig();
}

void FirebaseRemoteConfigHelper::ResetRunState() {
    initSuccess.reset();
    onFetchComplete.Clear();
    CacheRemoteConfig::ResetRunState();
}

void FirebaseRemoteConfigHelper::VisitFields(platform::FieldVisitor& v) {
    v("_cacheConfig", _cacheConfig);
    v("showFirebaseInstanceId", showFirebaseInstanceId);
}

void FirebaseRemoteConfigHelper::Awake() {
    // A second helper still runs the steps below; its object goes at the end of the frame, and
    // its routines and subscription with it.
    if (!_instance)
        _instance = this;
    else if (_instance.Get() != this)
        platform::Destroy(GetGameObject());
    // Detached first, so that destroying a former parent does not take this object with it.
    GetTransform()->SetParent(nullptr);
    platform::DontDestroyOnLoad(GetGameObject());
    // Readiness may have been announced before this object woke, so it is asked for first and the
    // event is used only when the answer is no.
    if (FirebaseManager::FirebaseReady())
        OnFirebaseReady(nullptr, true);
    else
        FirebaseManager::handleOnReady.Add(
            this, [this](platform::Object* sender, bool ready) { OnFirebaseReady(sender, ready); });
}

void FirebaseRemoteConfigHelper::OnDestroy() {
    // The handler captures this, so it must not outlive the component. The key matches the one
    // Awake passed to Add.
    FirebaseManager::handleOnReady.Remove(this);
}

// Setting false records an outcome, so later CheckAndHandleFetchConfig calls answer at once
// instead of waiting for a fetch that was not started.
void FirebaseRemoteConfigHelper::OnFirebaseReady(platform::Object*, bool isReady) {
    if (isReady)
        StartRoutine(Init());
    else
        initSuccess = false;
}

platform::Routine FirebaseRemoteConfigHelper::Init() {
    if (FirebaseManager::FirebaseReady()) {
        MainThreadTask<std::string> id;
        Sdk::GetInstallations()->GetIdAsync(id.Completer());
        co_await id.Wait();
        // A failed id request does not stop the sequence: the id stays as it was and the fetch
        // still starts.
        if (id.Result().IsCompletedSuccessfully()) firebaseInstanceId = id.Result().Value;
    }
    if (platform::Application::IsDebugBuild() && showFirebaseInstanceId) {
        platform::Application::SetSystemCopyBuffer(firebaseInstanceId);
        Debug::Log("Firebase Installation ID: " + firebaseInstanceId);
    }
    if (FirebaseManager::FirebaseReady()) {
        Debug::Log("Firebase ready: True");
        GetFirebaseInstance()->SetDefaultsAsync(InAppDefaults());
    }
    // Subscribed before FetchData, so the cache is already listening when this fetch ends.
    if (_cacheConfig == CacheSetting::Yes) onFetchComplete.Add(&CacheRemoteConfig::OnFetchRemoteConfig);
    FetchData();
}

void FirebaseRemoteConfigHelper::FetchData() {
    if (!FirebaseManager::FirebaseReady()) return;
    StartRoutine(FetchDataAsync());
}

platform::Routine FirebaseRemoteConfigHelper::FetchDataAsync() {
    Debug::Log("Fetching data...");
    const double expiration = platform::Application::IsDebugBuild() ? 0.0 : RELEASE_CACHE_EXPIRATION_SECONDS;
    // Carries the exception out of the catch block, so the report and the handlers it raises run
    // after the catch has ended.
    std::exception_ptr failure;
    try {
        MainThreadTask<platform::sdk::Done> fetch;
        GetFirebaseInstance()->FetchAsync(expiration, fetch.Completer());
        co_await fetch.Wait();
        // A failed fetch throws here, so activation is not attempted. A failed activation does not
        // throw: OnFetchCompleted reads its result, and ReportFetchFailure is not involved.
        fetch.Result().ThrowIfFailed();
        MainThreadTask<bool> activation;
        GetFirebaseInstance()->ActivateAsync(activation.Completer());
        co_await activation.Wait();
        // A handler throwing in here fails the fetch as well: the failure path below then
        // raises onFetchComplete a second time, with false.
        OnFetchCompleted(&activation.Result());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ReportFetchFailure(failure);
}

void FirebaseRemoteConfigHelper::ReportFetchFailure(std::exception_ptr failure) {
    try {
        // Rethrown to sort the failure by type. FirebaseException is caught before std::exception,
        // its base, or its error code would be lost; each branch then goes on to
        // OnFetchCompleted(nullptr).
        std::rethrow_exception(failure);
    } catch (const platform::sdk::FirebaseException& e) {
        Debug::LogWarning(e.what());
        const std::string message = "Firebase Error: code " + std::to_string(e.ErrorCode()) + ", " + e.what();
        Debug::LogWarning(message);
        // Code 1 is counted as an analytics event; other codes go to crash reporting as a message
        // and an exception.
        if (e.ErrorCode() == 1) {
            FirebaseManager::LogEvent("FirebaseRCH_Fetch_ErrorCode_1", "message", std::string(e.what()));
        } else {
            FirebaseManager::LogCrashlytics(message);
            FirebaseManager::LogException(e, true);
        }
    } catch (const std::exception& e) {
        Debug::LogWarning(e.what());
        FirebaseManager::LogException(e, true);
    } catch (...) {
        // LogException takes a std::exception, so one is made for a thrown object of another type.
        const std::runtime_error unknown("the fetch failed with an exception of unknown type");
        Debug::LogWarning(unknown.what());
        FirebaseManager::LogException(unknown, true);
    }
    OnFetchCompleted(nullptr);
}

void FirebaseRemoteConfigHelper::OnFetchCompleted(const platform::sdk::TaskResult<bool>* task) {
    // Only an activation that ran to completion counts; a faulted or cancelled one is a failure.
    if (task && task->IsCompletedSuccessfully()) {
        Debug::Log("Fetch async done");
        // Set before the event is raised, so handlers that read values get the fetched ones, not
        // cached ones.
        initSuccess = true;
        onFetchComplete.Invoke(nullptr, true);
    } else {
        Debug::Log("Fetch async failed. Either because Firebase fetch failed or an exception was thrown in "
                   "callbacks");
        // After an earlier success, handlers still receive false for this attempt, while reads go
        // on using the service.
        if (!initSuccess.has_value()) initSuccess = false;
        onFetchComplete.Invoke(nullptr, false);
    }
}

} // namespace Tessarine::FirebaseManagerNS
