/*
 * Start claims the single instance and, unless automatic start is off, runs Initialize, which sets
 * up the attribution SDK, the optional purchase connector and the ad-revenue module before raising
 * the initialized flag that LogEvent tests. SDK callbacks come in through Bridge, are queued to
 * the main thread and end in the component's own listener methods. Both public revenue calls
 * settle on an amount in currency units and meet in TrackRevenue, which reports to the ad-revenue
 * module and then, if the switch is on, extends the same parameters into an event. The flags are
 * static, so they outlast the component until ResetRunState puts them back.
 */
#include "Tessarine/AppsFlyerUtils/AppsFlyerWrapper.h"

#include "Tessarine/AppsFlyerUtils/UninstallMeasurement.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Transform.h"
#include "platform/sdk/EventNameRules.h"
#include "platform/sdk/InvariantNumber.h"
#include "platform/sdk/Sdk.h"

namespace Tessarine::AppsFlyerWrapperNS {

using platform::Debug;
using platform::sdk::EventValues;
using platform::sdk::InvariantNumber;
using platform::sdk::Sdk;

REGISTER_COMPONENT(AppsFlyerWrapper);

bool AppsFlyerWrapper::logAdRevenueAsEvent = true;
platform::Event<platform::Object*, const std::string&> AppsFlyerWrapper::OnRequestResponse;
bool AppsFlyerWrapper::initialized = false;
bool AppsFlyerWrapper::isDebug = false;
platform::Ref<AppsFlyerWrapper> AppsFlyerWrapper::instance;

namespace {

// Raised by ResetRunState and read through Run(), so a queued callback can compare the number it
// captured with the current one.
unsigned g_run = 0;

// Registration is a side effect of initializing this constant; nothing reads its value, hence
// maybe_unused.
[[maybe_unused]] const bool RESET_EACH_RUN = platform::Engine::OnRunStart(&AppsFlyerWrapper::ResetRunState);

// The caller's entries after the report's own; a key the report sets itself keeps the report's value.
void AddCallerEntries(EventValues& parameters, const EventValues& additional) {
    for (auto& [key, value] : additional) {
        // emplace leaves an existing entry alone and reports false: with "af_quantity" already
        // "1", a caller's "3" is logged and dropped.
        if (!parameters.emplace(key, value).second)
            Debug::LogError("AppsFlyer revenue: the parameter '" + key +
                            "' belongs to the revenue report; the caller's value is ignored");
    }
}

// Runs once the caller's entries are in, so a clash has to be looked up and overwritten here,
// where AddCallerEntries could simply refuse the insertion.
void SetOwnEntry(EventValues& parameters, const std::string& key, const std::string& value) {
    if (parameters.count(key))
        Debug::LogError("AppsFlyer revenue: the parameter '" + key +
                        "' belongs to the revenue report; the caller's value is ignored");
    parameters[key] = value;
}

} // namespace

// Carries the SDK's worker-thread callbacks to the component on the main thread, and only while
// the component lives.
class AppsFlyerWrapper::Bridge final : public platform::sdk::ConversionDataListener,
                                       public platform::sdk::PurchaseRevenueValidationListener {
public:
    explicit Bridge(AppsFlyerWrapper* owner) : _owner(owner) {}
    void onConversionDataSuccess(const std::string& data) override {
        // The text is captured by copy because the referenced string may be gone by the time the
        // queue runs the lambda.
        Forward([data](AppsFlyerWrapper* w) { w->onConversionDataSuccess(data); });
    }
    void onConversionDataFail(const std::string& error) override {
        Forward([error](AppsFlyerWrapper* w) { w->onConversionDataFail(error); });
    }
    void onAppOpenAttribution(const std::string& data) override {
        Forward([data](AppsFlyerWrapper* w) { w->onAppOpenAttribution(data); });
    }
    void onAppOpenAttributionFailure(const std::string& error) override {
        Forward([error](AppsFlyerWrapper* w) { w->onAppOpenAttributionFailure(error); });
    }
    void didReceivePurchaseRevenueValidationInfo(const std::string& info) override {
        Forward([info](AppsFlyerWrapper* w) { w->didReceivePurchaseRevenueValidationInfo(info); });
    }

private:
    // The task captures the Ref by value and not the bridge itself, so it does not need the bridge
    // to outlive it. The Ref is resolved when the task runs, and a callback whose component has
    // gone by then is dropped.
    template <class Fn> void Forward(Fn fn) {
        platform::MainThreadQueue::Post([owner = _owner, fn] {
            if (AppsFlyerWrapper* w = owner.Get()) fn(w);
        });
    }
    const platform::Ref<AppsFlyerWrapper> _owner; // never changed, so workers may copy it
};

// Can be null, for instance before the first Start, so callers must test the result.
AppsFlyerWrapper* AppsFlyerWrapper::Instance() {
    return instance.Get();
}
bool AppsFlyerWrapper::Initialized() {
    return initialized;
}
unsigned AppsFlyerWrapper::Run() {
    return g_run;
}

// With initialized cleared, LogEvent drops events until Initialize runs again in the new run.
void AppsFlyerWrapper::ResetRunState() {
    ++g_run;
    initialized = false;
    isDebug = false;
    logAdRevenueAsEvent = true;
    OnRequestResponse.Clear();
}

void AppsFlyerWrapper::VisitFields(platform::FieldVisitor& v) {
    v("initializeAutomatically", initializeAutomatically);
    v("devKey", devKey);
    v("appID", appID);
    v("getConversionData", getConversionData);
    v("eventLogOnAppLoseFocus", eventLogOnAppLoseFocus);
    v("_initPurchaseConnector", _initPurchaseConnector);
    v("debugLogEvent", debugLogEvent);
}

void AppsFlyerWrapper::Start() {
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        // A duplicate takes its whole game object with it and returns before Initialize, so the
        // SDK is not set up a second time.
        platform::Destroy(GetGameObject());
        return;
    }
    // Detached first, so that surviving a scene load does not depend on a parent that belongs to
    // the scene.
    GetTransform()->SetParent(nullptr);
    platform::DontDestroyOnLoad(GetGameObject());
    if (initializeAutomatically) Initialize();
}

void AppsFlyerWrapper::Initialize() {
    isDebug = platform::Application::IsDebugBuild();
    // Created once and kept, so a repeated Initialize hands over the same listener.
    if (!_bridge) _bridge = std::make_shared<Bridge>(this);
    auto sdk = Sdk::GetAttribution();
    sdk->SetIsDebug(isDebug);
    // getConversionData decides only whether the bridge is passed here; the purchase connector
    // gets it either way.
    sdk->InitSdk(devKey, appID, getConversionData ? _bridge : nullptr);
    if (_initPurchaseConnector) {
        // Purchases are optional to measure: a connector that fails is reported and skipped.
        try {
            // The settings go between Init and Build, and observing comes last. An exception at
            // one step skips the remaining connector steps, and start-up goes on with the
            // ad-revenue module.
            sdk->PurchaseConnectorInit(_bridge, platform::sdk::PurchaseStore::Google);
            sdk->PurchaseConnectorSetIsSandbox(isDebug);
            sdk->PurchaseConnectorSetAutoLogPurchaseRevenue(platform::sdk::AutoLogAutoRenewableSubscriptions |
                                                            platform::sdk::AutoLogInAppPurchases);
            sdk->PurchaseConnectorSetPurchaseRevenueValidationListeners(true);
            sdk->PurchaseConnectorBuild();
            sdk->PurchaseConnectorStartObservingTransactions();
        } catch (const std::exception& e) {
            Debug::LogException(e.what());
            Debug::Log("AppsFlyer purchase connector failed to start");
        }
    }
    sdk->SetAdRevenueDebug(isDebug);
    sdk->StartAdRevenue();
    sdk->StartSdk();
    UninstallMeasurement::ListenToFCMEvent();
    // Set last: on a first start, an exception from a step outside the connector block leaves the
    // flag false and events stay dropped.
    initialized = true;
}

void AppsFlyerWrapper::OnApplicationFocus(bool focus) {
    // Only the live client reports; a second one is on its way out.
    if (focus || instance.Get() != this) return;
    if (!eventLogOnAppLoseFocus.empty()) LogEvent(eventLogOnAppLoseFocus);
}

// Advisory only: a bad name is reported in debug builds and the event is still sent. A name of 40
// characters passes and one of 41 is reported; a name can fail both tests and be reported twice.
// An empty paramName skips the pattern test.
void AppsFlyerWrapper::CheckEventName(const std::string& name, const std::string& paramName) {
    if (!isDebug) return;
    using platform::sdk::EventNameRules;
    if (EventNameRules::Length(name) > 40 || EventNameRules::Length(paramName) > 40)
        Debug::LogException("Event '" + name + "' with param '" + paramName + "' exceeds 40 characters");
    if (!EventNameRules::MatchesNamePattern(name) ||
        (!paramName.empty() && !EventNameRules::MatchesNamePattern(paramName)))
        Debug::LogException("Event '" + name + "' with param '" + paramName +
                            "' contains invalid characters");
}

void AppsFlyerWrapper::LogEvent(const std::string& name, const std::string& paramName,
                                const std::string& value) {
    if (!initialized) return;
    CheckEventName(name, "");
    Sdk::GetAttribution()->SendEvent(name, EventValues{{paramName, value}});
}

// The numeric overloads turn the value into text and delegate, leaving the start-up test and the
// name check to the text overload.
void AppsFlyerWrapper::LogEvent(const std::string& name, const std::string& paramName, int value) {
    LogEvent(name, paramName, std::to_string(value));
}

void AppsFlyerWrapper::LogEvent(const std::string& name, const std::string& paramName, double value) {
    LogEvent(name, paramName, InvariantNumber::Text(value));
}

void AppsFlyerWrapper::LogEvent(const std::string& name, const EventValues& value) {
    if (!initialized) return;
    CheckEventName(name, "");
    Sdk::GetAttribution()->SendEvent(name, value);
}

void AppsFlyerWrapper::LogEvent(const std::string& name) {
    LogEvent(name, std::string(), std::string());
}

// The order of steps decides who wins a key: the quantity and content type go in before the
// caller's entries, the currency and revenue after them, and the report's value stands in both
// cases.
void AppsFlyerWrapper::TrackRevenue(double revenue, const std::string& currencyCode,
                                    const std::string& eventName, const EventValues& additionalData,
                                    const char* network, platform::sdk::MediationNetwork mediation,
                                    const char* contentType) {
    const std::string revenueText = InvariantNumber::Fixed(revenue, 7);
    EventValues parameters{{"af_quantity", "1"}, {"af_content_type", contentType}};
    AddCallerEntries(parameters, additionalData);
    // Sent before the currency and revenue entries are added, since the module gets both as
    // arguments. A caller's own "revenue" entry therefore reaches the module and is replaced only
    // in the event.
    Sdk::GetAttribution()->LogAdRevenue({network, mediation, currencyCode, revenue}, parameters);
    if (logAdRevenueAsEvent) {
        SetOwnEntry(parameters, "af_currency", currencyCode);
        SetOwnEntry(parameters, REVENUE_PARAM_NAME, revenueText);
        LogEvent(eventName.empty() ? "show_ad" : eventName, parameters);
    }
}

void AppsFlyerWrapper::TrackRevenueAdmob(double value, const std::string& currencyCode,
                                         const std::string& eventName, const EventValues& additionalData) {
    // 2500 micros become 0.0025 currency units; value is a double, so the division keeps the
    // fraction.
    const double revenue = value / 1000000;
    TrackRevenue(revenue, currencyCode, eventName, additionalData, "admob",
                 platform::sdk::MediationNetwork::GoogleAdMob, "admob_revenue");
    Debug::Log("AppsFlyer tracked " + InvariantNumber::Fixed(revenue, 7) + " " + currencyCode);
}

// The amount is already in currency units and goes on unscaled; dividing as for AdMob would shrink
// it a million times.
void AppsFlyerWrapper::TrackRevenueMAX(double value, const std::string& currencyCode,
                                       const std::string& eventName, const EventValues& additionalData) {
    TrackRevenue(value, currencyCode, eventName, additionalData, "max",
                 platform::sdk::MediationNetwork::AppLovinMax, "max_revenue");
    Debug::Log("AppsFlyer tracked " + InvariantNumber::Text(value) + " " + currencyCode);
}

// The component implements the listener interfaces itself, but the SDK is given the Bridge, which
// calls this method from the main-thread queue.
void AppsFlyerWrapper::onConversionDataSuccess(const std::string& conversionData) {
    Sdk::GetAttribution()->Log("didReceiveConversionData", conversionData);
}

void AppsFlyerWrapper::onConversionDataFail(const std::string& error) {
    Sdk::GetAttribution()->Log("didReceiveConversionDataWithError", error);
}

void AppsFlyerWrapper::onAppOpenAttribution(const std::string& attributionData) {
    Sdk::GetAttribution()->Log("onAppOpenAttribution", attributionData);
}

void AppsFlyerWrapper::onAppOpenAttributionFailure(const std::string& error) {
    Sdk::GetAttribution()->Log("onAppOpenAttributionFailure", error);
}

void AppsFlyerWrapper::didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) {
    Sdk::GetAttribution()->Log("didReceivePurchaseRevenueValidationInfo", validationInfo);
}

} // namespace Tessarine::AppsFlyerWrapperNS
