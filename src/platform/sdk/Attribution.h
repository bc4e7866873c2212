// The attribution service: install attribution and its callbacks, events with text values, ad
// revenue reports, the in-app purchase connector and the uninstall-measurement token.
// Calls from the main thread; listener callbacks arrive on a worker thread. The developer key
// and the uninstall token are credentials: implementations never log or store them in the clear.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace platform::sdk {

using EventValues = std::map<std::string, std::string>;

// Install and deep-link attribution results (JSON text), on a worker thread.
class ConversionDataListener {
public:
    virtual ~ConversionDataListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// Server-side validation results of purchases the connector logged, on a worker thread.
class PurchaseRevenueValidationListener {
public:
    virtual ~PurchaseRevenueValidationListener() = default;
    virtual void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) = 0;
};

enum class MediationNetwork { GoogleAdMob = 1, AppLovinMax = 2 };
const char* MediationNetworkName(MediationNetwork network);

struct AdRevenueData {
    std::string MonetizationNetwork; // "admob", "max"
    MediationNetwork Mediation = MediationNetwork::GoogleAdMob;
    std::string CurrencyIso4217Code; // "USD"
    double EventRevenue = 0;         // whole currency units
};

enum class PurchaseStore { Google = 0 };

// Flags of PurchaseConnectorSetAutoLogPurchaseRevenue.
enum AutoLogPurchaseRevenueOptions : unsigned {
    AutoLogDisabled = 0,
    AutoLogAutoRenewableSubscriptions = 1,
    AutoLogInAppPurchases = 2,
};

class Attribution {
public:
    virtual ~Attribution() = default;

    virtual void SetIsDebug(bool debug) = 0;
    // A null listener receives no conversion data.
    virtual void InitSdk(const std::string& devKey, const std::string& appId,
                         std::shared_ptr<ConversionDataListener> listener) = 0;
    virtual void StartSdk() = 0;
    virtual void SendEvent(const std::string& name, const EventValues& values) = 0;
    virtual void UpdateServerUninstallToken(const std::string& token) = 0;
    // A line of the service's own log (shown when debug is on).
    virtual void Log(const std::string& method, const std::string& args) = 0;

    // Ad revenue module.
    virtual void SetAdRevenueDebug(bool debug) = 0;
    virtual void StartAdRevenue() = 0;
    virtual void LogAdRevenue(const AdRevenueData& revenue, const EventValues& additionalParameters) = 0;

    // Purchase connector, set up step by step; a step may throw when the connector cannot be set up.
    virtual void PurchaseConnectorInit(std::shared_ptr<PurchaseRevenueValidationListener> listener,
                                       PurchaseStore store) = 0;
    virtual void PurchaseConnectorSetIsSandbox(bool sandbox) = 0;
    virtual void PurchaseConnectorSetAutoLogPurchaseRevenue(unsigned options) = 0;
    virtual void PurchaseConnectorSetPurchaseRevenueValidationListeners(bool enabled) = 0;
    virtual void PurchaseConnectorBuild() = 0;
    virtual void PurchaseConnectorStartObservingTransactions() = 0;
};

} // namespace platform::sdk
