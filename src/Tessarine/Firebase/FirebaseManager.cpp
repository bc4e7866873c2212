/*
 * Awake claims the single instance and starts an asynchronous dependency check, whose outcome is
 * posted to the main thread and stored in firebaseReady: -1 for unknown, 0 for unavailable, 1 for
 * available. Handlers waiting through CheckWaitForReady are called then, and later callers are
 * answered at once. Analytics and crash-reporting calls go through CheckInit and are dropped, not
 * queued, until the state is 1. The flags are atomic because events may be logged from other
 * threads, and a run number keeps a check begun in one run from setting the state of the next.
 */
#include "Tessarine/Firebase/FirebaseManager.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/sdk/EventNameRules.h"
#include "platform/sdk/InvariantNumber.h"
#include "platform/sdk/Sdk.h"

#include <stdexcept>

using platform::Debug;
using platform::sdk::EventNameRules;
using platform::sdk::Parameter;
using platform::sdk::Sdk;

REGISTER_COMPONENT(FirebaseManager);

platform::Event<platform::Object*, bool> FirebaseManager::handleOnReady;
std::shared_ptr<platform::sdk::FirebaseApp> FirebaseManager::app;
platform::Ref<FirebaseManager> FirebaseManager::_instance;
std::atomic<int> FirebaseManager::firebaseReady{-1};
// Limits the "ready hasn't been set" error to one per run instead of one per dropped event.
std::atomic<bool> FirebaseManager::hasReportedReadyError{false};
std::atomic<bool> FirebaseManager::isDebugBuild{false};
// A copy of logConsolePlayerDebug for other threads, which must not go through the component to
// read it.
std::atomic<bool> FirebaseManager::_echoOffMainThread{false};
std::atomic<unsigned> FirebaseManager::_run{0};

namespace {

[[maybe_unused]] const bool RESET_EACH_RUN = platform::Engine::OnRunStart(&FirebaseManager::ResetRunState);

// The analytics service, kept per thread until the services change: logging is hot and may
// come from any thread, and this spares each call the services' lock.
platform::sdk::Analytics& AnalyticsService() {
    thread_local std::shared_ptr<platform::sdk::Analytics> kept;
    thread_local std::uint64_t keptGeneration = 0;
    // Read before the service is fetched: if the services change in between, the older number is
    // kept with the newer service and the next call merely fetches again. Read afterwards, it
    // could mark an outdated service as current.
    const std::uint64_t generation = Sdk::Generation();
    if (!kept || keptGeneration != generation) {
        kept = Sdk::GetAnalytics();
        keptGeneration = generation;
    }
    // The reference holds while this thread's kept pointer does, that is, until a later call on
    // the same thread replaces it.
    return *kept;
}

} // namespace

FirebaseManager* FirebaseManager::instance() {
    if (FirebaseManager* live = _instance.Get()) return live;
    platform::GameObject* prefab = platform::Resources::Load("FirebaseManager");
    if (!prefab) {
        Debug::LogWarning(
            "FirebaseManager not found in Resources. Please import Firebase Manager's extra files.");
        return nullptr;
    }
    platform::Instantiate(prefab);
    // Relies on Awake having set _instance during Instantiate; a prefab without this component
    // gives null.
    return _instance.Get();
}

bool FirebaseManager::FirebaseReady() {
    // The acquire pairs with the release store in CheckDependency, so a thread that sees 1 also
    // sees what was written before it.
    return firebaseReady.load(std::memory_order_acquire) == 1;
}

// The callback may run before this call returns, with false if the state is 0. If the dependency
// check itself failed, the state is still -1 and the callback goes on waiting.
void FirebaseManager::CheckWaitForReady(ReadyHandler callback, const void* subscriber) {
    if (firebaseReady.load(std::memory_order_acquire) >= 0) {
        if (callback) callback(nullptr, FirebaseReady());
        return;
    }
    handleOnReady.Add(subscriber, std::move(callback));
}

void FirebaseManager::CheckGooglePlayService() {
    CheckDependency();
}

// Waiting handlers are dropped without being called.
void FirebaseManager::ResetRunState() {
    ++_run;
    firebaseReady.store(-1);
    hasReportedReadyError.store(false);
    isDebugBuild.store(false);
    _echoOffMainThread.store(false);
    handleOnReady.Clear();
    app.reset();
}

void FirebaseManager::VisitFields(platform::FieldVisitor& v) {
    v("logConsolePlayerDebug", logConsolePlayerDebug);
    v("logConsoleEditor", logConsoleEditor);
}

void FirebaseManager::Awake() {
    isDebugBuild.store(platform::Application::IsDebugBuild());
    // Leaving here keeps a duplicate from starting a second dependency check.
    if (_instance && _instance.Get() != this) {
        platform::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    // Gives other threads the setting before the main thread has echoed anything.
    _echoOffMainThread.store(logConsolePlayerDebug);
    GetTransform()->SetParent(nullptr);
    platform::DontDestroyOnLoad(GetGameObject());
    CheckDependency();
}

void FirebaseManager::CheckDependency() {
    const unsigned run = _run.load();
    Sdk::App()->CheckAndFixDependenciesAsync(
        [run](platform::sdk::TaskResult<platform::sdk::DependencyStatus> result) {
            // The outcome is taken in on the main thread; a check of an earlier run is ignored.
            platform::MainThreadQueue::Post([run, result] {
                if (run != _run.load()) return;
                if (!result.IsCompletedSuccessfully()) {
                    // The check itself failed: readiness stays unset and nobody is told.
                    std::string why = "the dependency check did not finish";
                    // Rethrowing is just the way to get at the failure's text; if nothing is
                    // thrown, the message set above stands.
                    try {
                        result.ThrowIfFailed();
                    } catch (const std::exception& e) {
                        why = e.what();
                    }
                    Debug::LogException("Firebase dependency check failed: " + why);
                    return;
                }
                if (result.Value == platform::sdk::DependencyStatus::Available) {
                    // Assigned before the release store, so readiness is not visible ahead of the
                    // app.
                    app = Sdk::App();
                    firebaseReady.store(1, std::memory_order_release);
                } else {
                    Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                                    platform::sdk::DependencyStatusName(result.Value));
                    // Unlike -1, this is an answer: waiting handlers are told false and CheckInit
                    // no longer reports a missing instance.
                    firebaseReady.store(0, std::memory_order_release);
                }
                // Called after the store, so a handler that logs an event or asks FirebaseReady
                // sees the new state.
                if (handleOnReady.Count() > 0) handleOnReady.Invoke(nullptr, FirebaseReady());
            });
        });
}

bool FirebaseManager::CheckInit() {
    const int ready = firebaseReady.load(std::memory_order_acquire);
    // exchange sets the flag and returns its old value in one step, so of several threads arriving
    // together one logs the error. The flag is left alone once the state is known.
    if (ready < 0 && !hasReportedReadyError.exchange(true))
        Debug::LogError("Firebase ready hasn't been set. Check if a firebase instance existed.");
    return ready == 1;
}

// On the main thread the live component decides and the copy is refreshed; note that instance()
// may create the manager from its prefab here. Other threads use the last copy.
void FirebaseManager::Echo(const std::string& name, const std::string& paramName, const std::string& value) {
    if (!isDebugBuild.load(std::memory_order_relaxed)) return;
    bool echo;
    if (Sdk::OnMainThread()) {
        FirebaseManager* live = instance();
        echo = live && live->logConsolePlayerDebug;
        _echoOffMainThread.store(echo, std::memory_order_relaxed);
    } else {
        echo = _echoOffMainThread.load(std::memory_order_relaxed);
    }
    if (echo) Debug::Log("<color=yellow>firebase log:</color> " + name + ", " + paramName + ", " + value);
}

// The result of the name check is ignored, so in a debug build an invalid name is reported and
// still sent. Checking and echoing come before the readiness test, which lets the console show
// events that are then dropped.
void FirebaseManager::LogEvent(const std::string& name) {
    CheckEventNameValid(name, "", "");
    Echo(name, "", "");
    if (CheckInit())
        AnalyticsService().LogEvent(name, {});
    else
        Debug::Log("Firebase not ready");
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName,
                               const std::string& value) {
    CheckEventNameValid(name, paramName, value);
    Echo(name, paramName, value);
    if (CheckInit())
        AnalyticsService().LogEvent(name, {Parameter(paramName, value)});
    else
        Debug::Log("Firebase not ready");
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName, int value) {
    // The empty text skips the value-length rule, which concerns text only; the analytics
    // parameter keeps the number as a number.
    CheckEventNameValid(name, paramName, "");
    Echo(name, paramName, std::to_string(value));
    if (CheckInit()) AnalyticsService().LogEvent(name, {Parameter(paramName, value)});
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName, double value) {
    CheckEventNameValid(name, paramName, "");
    Echo(name, paramName, platform::sdk::InvariantNumber::Text(value));
    if (CheckInit()) AnalyticsService().LogEvent(name, {Parameter(paramName, value)});
}

void FirebaseManager::LogEvent(const std::string& name, std::vector<Parameter> parameters) {
    // Only the event name is checked; the parameters go on as given.
    CheckEventNameValid(name, "", "");
    if (CheckInit())
        AnalyticsService().LogEvent(name, parameters);
    else
        Debug::Log("Firebase not ready");
}

void FirebaseManager::LogGameEvent(const std::string& paramName, const std::string& value) {
    LogEvent("game_event_release", paramName, value);
}

void FirebaseManager::LogScreenView(const std::string& screenName, const std::string& screenClass) {
    using platform::sdk::Analytics;
    if (!CheckInit()) {
        Debug::Log("Firebase not ready");
        return;
    }
    // Both names are the service's own constants, so the name check is skipped.
    AnalyticsService().LogEvent(Analytics::EVENT_SCREEN_VIEW,
                                {Parameter(Analytics::PARAMETER_SCREEN_NAME, screenName),
                                 Parameter(Analytics::PARAMETER_SCREEN_CLASS, screenClass)});
    Echo(Analytics::EVENT_SCREEN_VIEW, Analytics::PARAMETER_SCREEN_NAME, screenName);
}

void FirebaseManager::SetUserProperties(const std::string& name, const std::string& property) {
    if (CheckInit()) AnalyticsService().SetUserProperty(name, property);
}

void FirebaseManager::SetCustomKey(const std::string& key, const std::string& value) {
    if (CheckInit()) Sdk::GetCrashReporting()->SetCustomKey(key, value);
}

void FirebaseManager::LogCrashlytics(const std::string& message) {
    if (CheckInit()) Sdk::GetCrashReporting()->Log(message);
}

void FirebaseManager::LogException(const std::exception& exception, bool logToConsole) {
    if (CheckInit()) Sdk::GetCrashReporting()->LogException(exception);
    // Independent of readiness, so the console still shows an exception that crash reporting could
    // not take.
    if (logToConsole) Debug::LogException(exception.what());
}

// Each rule is tested even after another has failed, so one event can cause three reports. Names
// may have 40 characters and text values 100; 41 or 101 is reported. Outside debug builds the
// answer is true without any test.
bool FirebaseManager::CheckEventNameValid(const std::string& eventName, const std::string& paramName,
                                          const std::string& value) {
    if (!isDebugBuild.load(std::memory_order_relaxed)) return true;
    bool valid = true;
    if (EventNameRules::Length(eventName) > 40 ||
        (!paramName.empty() && EventNameRules::Length(paramName) > 40)) {
        LogException(std::invalid_argument("Event '" + eventName + "', '" + paramName +
                                           "' name exceeds 40 characters"),
                     true);
        valid = false;
    }
    if (!value.empty() && EventNameRules::Length(value) > 100) {
        LogException(std::invalid_argument("Event '" + eventName + "', '" + paramName + "', param value '" +
                                           value + "' exceeds 100 characters"),
                     true);
        valid = false;
    }
    if (!EventNameRules::MatchesNamePattern(eventName) ||
        (!paramName.empty() && !EventNameRules::MatchesNamePattern(paramName))) {
        LogException(std::invalid_argument("Event '" + eventName + "' with param '" + paramName +
                                           "' contains invalid characters"),
                     true);
        return false;
    }
    return valid;
}
