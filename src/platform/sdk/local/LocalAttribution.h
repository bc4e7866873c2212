// Local stand-in of the attribution service. Events and ad revenue reports go to the event
// store (sources "attribution" and "ad_revenue"); started, it reports an organic install to
// its conversion listener on a worker thread. The developer key and the uninstall token stay
// in memory and are never logged or stored. There is no store to buy from, so the purchase
// connector only checks that it is set up in order. Calls from the main thread.
#pragma once

#include "platform/sdk/Attribution.h"
#include "platform/sdk/local/EventLog.h"
#include "platform/sdk/local/TaskThread.h"

#include <memory>
#include <mutex>

namespace platform::sdk {

class LocalAttribution final : public Attribution {
public:
    explicit LocalAttribution(std::shared_ptr<EventLog> log) : _log(std::move(log)) {}

    void SetIsDebug(bool debug) override;
    void InitSdk(const std::string& devKey, const std::string& appId,
                 std::shared_ptr<ConversionDataListener> listener) override;
    void StartSdk() override;
    void SendEvent(const std::string& name, const EventValues& values) override;
    void UpdateServerUninstallToken(const std::string& token) override;
    void Log(const std::string& method, const std::string& args) override;

    void SetAdRevenueDebug(bool debug) override;
    void StartAdRevenue() override;
    void LogAdRevenue(const AdRevenueData& revenue, const EventValues& additionalParameters) override;

    void PurchaseConnectorInit(std::shared_ptr<PurchaseRevenueValidationListener> listener,
                               PurchaseStore store) override;
    void PurchaseConnectorSetIsSandbox(bool sandbox) override;
    void PurchaseConnectorSetAutoLogPurchaseRevenue(unsigned options) override;
    void PurchaseConnectorSetPurchaseRevenueValidationListeners(bool enabled) override;
    void PurchaseConnectorBuild() override;
    void PurchaseConnectorStartObservingTransactions() override;

    // For tests and the debug overlay.
    bool Started() const;
    bool HasUninstallToken() const;
    bool ObservingTransactions() const;

private:
    enum class ConnectorStage { None, Configuring, Built, Observing };
    void RequireConnector(ConnectorStage atLeast, const char* step) const;

    std::shared_ptr<EventLog> _log;
    mutable std::mutex _mutex;
    bool _debug = false;
    bool _initialized = false;
    bool _started = false;
    bool _warnedNotInitialized = false;
    std::string _appId;
    std::string _devKey; // credential: memory only
    std::shared_ptr<ConversionDataListener> _listener;
    bool _adRevenueDebug = false;
    bool _adRevenueStarted = false;
    bool _warnedAdRevenue = false;
    std::string _uninstallToken; // credential: memory only
    ConnectorStage _connector = ConnectorStage::None;
    std::shared_ptr<PurchaseRevenueValidationListener> _validationListener;
    TaskThread _thread; // last: joins before anything else goes
};

} // namespace platform::sdk
