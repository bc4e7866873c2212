// The attribution client: starts the attribution SDK with the app's keys, forwards ad revenue
// (AdMob in micros, MAX in currency units) to its ad-revenue module and, optionally, as events,
// starts the purchase connector, and reports losing focus. Events before start-up are dropped.
// One per app, on a persistent object of the startup scene. Main thread only; the SDK's
// callbacks are brought to the main thread before they reach this component.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/sdk/Attribution.h"

#include <memory>
#include <string>

namespace Tessarine::AppsFlyerWrapperNS {

class AppsFlyerWrapper : public platform::Component,
                         public platform::sdk::ConversionDataListener,
                         public platform::sdk::PurchaseRevenueValidationListener {
public:
    static constexpr const char* REVENUE_PARAM_NAME = "revenue";

    bool initializeAutomatically = true;
    std::string devKey; // credential from the app's configuration: never logged
    std::string appID;
    bool getConversionData = true;
    std::string eventLogOnAppLoseFocus = "in_background"; // empty: nothing on focus loss
    bool debugLogEvent = false;                           // no effect on the player

    // Also send each ad revenue as an attribution event.
    static bool logAdRevenueAsEvent;
    // Listeners of the SDK's request results (sender, result text).
    static platform::Event<platform::Object*, const std::string&> OnRequestResponse;

    static AppsFlyerWrapper* Instance();
    static bool Initialized();

    void Initialize();

    static void LogEvent(const std::string& name, const std::string& paramName, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& paramName, int value);
    static void LogEvent(const std::string& name, const std::string& paramName, double value);
    static void LogEvent(const std::string& name, const platform::sdk::EventValues& value);
    static void LogEvent(const std::string& name);

    // `value` in micros of the currency; reported as value / 1,000,000.
    static void TrackRevenueAdmob(double value, const std::string& currencyCode,
                                  const std::string& eventName = "",
                                  const platform::sdk::EventValues& additionalData = {});
    // `value` in whole currency units.
    static void TrackRevenueMAX(double value, const std::string& currencyCode,
                                const std::string& eventName = "",
                                const platform::sdk::EventValues& additionalData = {});

    // The SDK's listeners, on the main thread; they only write to the SDK's log.
    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) override;

    void Start() override;
    void OnApplicationFocus(bool focus) override;
    void VisitFields(platform::FieldVisitor& v) override;

    // A new engine is a new run: not started, revenue events on.
    static void ResetRunState();
    static unsigned Run(); // changes with every run, so late callbacks of an old one are dropped

private:
    class Bridge;
    static void CheckEventName(const std::string& name, const std::string& paramName);
    static void TrackRevenue(double revenue, const std::string& currencyCode, const std::string& eventName,
                             const platform::sdk::EventValues& additionalData, const char* network,
                             platform::sdk::MediationNetwork mediation, const char* contentType);

    bool _initPurchaseConnector = true;
    std::shared_ptr<Bridge> _bridge;

    static bool initialized;
    static bool isDebug;
    static platform::Ref<AppsFlyerWrapper> instance;
};

} // namespace Tessarine::AppsFlyerWrapperNS
