// The one gateway to analytics and crash reporting: checks that the firebase platform can run,
// publishes readiness, and drops every call made before it is ready (with a console notice).
// One per app, on a persistent scene object (template "FirebaseManager").
// Readiness and handleOnReady are main-thread only. The logging operations may be called from
// any thread: the mediation SDK reports some ad events from its own callback threads.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/FirebaseApp.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FirebaseManager : public platform::Component {
public:
    using ReadyHandler = std::function<void(platform::Object* sender, bool ready)>;

    // Raised once per dependency check, on the main thread, with no sender. Handlers stay.
    static platform::Event<platform::Object*, bool> handleOnReady;
    // The default firebase app, kept once the dependencies are available.
    static std::shared_ptr<platform::sdk::FirebaseApp> app;

    // In debug builds, echo logged events to the console.
    bool logConsolePlayerDebug = false;
    bool logConsoleEditor = true; // an editor setting; the player does not read it

    // The live manager; with none, one is made from the template "FirebaseManager" (null, with a
    // warning, when the template is missing).
    static FirebaseManager* instance();

    static bool FirebaseReady();
    // At once when the check has ended, else on handleOnReady. A `subscriber` key lets its owner
    // remove the handler (handleOnReady.Remove(key)) when it goes first.
    static void CheckWaitForReady(ReadyHandler callback, const void* subscriber = nullptr);
    // Runs the dependency check again; handleOnReady is raised again when it ends.
    static void CheckGooglePlayService();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& paramName, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& paramName, int value);
    static void LogEvent(const std::string& name, const std::string& paramName, double value);
    static void LogEvent(const std::string& name, std::vector<platform::sdk::Parameter> parameters);
    static void LogGameEvent(const std::string& paramName, const std::string& value);
    static void LogScreenView(const std::string& screenName, const std::string& screenClass = "Main");
    static void SetUserProperties(const std::string& name, const std::string& property);
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void LogCrashlytics(const std::string& message);
    static void LogException(const std::exception& exception, bool logToConsole = true);

    // Debug builds: the analytics naming rules (40 characters for names, 100 for values, a letter
    // then word characters). Failures are reported as non-fatal errors; the answer is advisory.
    static bool CheckEventNameValid(const std::string& eventName, const std::string& paramName,
                                    const std::string& value);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // A new engine is a new run: readiness, handlers and the one-time error start over.
    static void ResetRunState();

private:
    static bool CheckInit();
    static void CheckDependency();
    static void Echo(const std::string& name, const std::string& paramName, const std::string& value);

    static platform::Ref<FirebaseManager> _instance;
    // -1: the check has not ended; 0: unavailable; 1: ready. Written on the main thread, read anywhere.
    static std::atomic<int> firebaseReady;
    static std::atomic<bool> hasReportedReadyError;
    static std::atomic<bool> isDebugBuild;
    // The live instance's logConsolePlayerDebug, for callers off the main thread.
    static std::atomic<bool> _echoOffMainThread;
    static std::atomic<unsigned> _run;
};
