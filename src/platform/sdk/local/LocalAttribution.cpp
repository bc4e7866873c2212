/*
 * Records attribution events and ad revenue in the shared event log, and answers the SDK's start
 * with an organic install. Calls have an order: InitSdk before StartSdk and SendEvent,
 * StartAdRevenue before LogAdRevenue, and the purchase connector's init, build and start in turn.
 * Calls that come too early are dropped with a warning, except those of the purchase connector,
 * which throw. One mutex guards the flags and settings; appends and log output happen after it is
 * released.
 */
#include "platform/sdk/local/LocalAttribution.h"

#include "platform/core/Debug.h"
#include "platform/sdk/local/LocalFiles.h"

#include <stdexcept>

namespace platform::sdk {

namespace {
constexpr const char* ORGANIC_INSTALL = R"({"af_status":"Organic"})";
} // namespace

// The text is stored as the mediation_network of ad revenue, so changing one makes new entries
// differ from old ones. A value outside the cases gives "Unknown".
const char* MediationNetworkName(MediationNetwork network) {
    switch (network) {
    case MediationNetwork::GoogleAdMob:
        return "GoogleAdMob";
    case MediationNetwork::AppLovinMax:
        return "AppLovinMax";
    }
    return "Unknown";
}

void LocalAttribution::SetIsDebug(bool debug) {
    std::lock_guard lock(_mutex);
    _debug = debug;
}

// A second call replaces the key, id and listener but leaves _started as it is, so it brings no
// further conversion callback.
void LocalAttribution::InitSdk(const std::string& devKey, const std::string& appId,
                               std::shared_ptr<ConversionDataListener> listener) {
    std::lock_guard lock(_mutex);
    _devKey = devKey;
    _appId = appId;
    _listener = std::move(listener);
    _initialized = true;
}

void LocalAttribution::StartSdk() {
    // Copied under the lock and posted after it, so this call never holds _mutex while the
    // listener runs. The captured shared_ptr keeps the listener alive if InitSdk replaces it
    // meanwhile.
    std::shared_ptr<ConversionDataListener> listener;
    bool warn = false;
    {
        std::lock_guard lock(_mutex);
        // The first start after initialisation passes and repeats are ignored in silence. A start
        // that comes too early leaves _started false, so InitSdk and another StartSdk still work.
        if (_initialized && !_started) {
            _started = true;
            listener = _listener;
        } else if (!_initialized) {
            warn = true;
        }
    }
    if (warn) {
        Debug::LogWarning("Attribution: started before it was initialised; nothing is measured");
        return;
    }
    // Nothing here knows of a campaign, so every install is organic.
    if (listener) _thread.Post([listener] { listener->onConversionDataSuccess(ORGANIC_INSTALL); });
}

void LocalAttribution::SendEvent(const std::string& name, const EventValues& values) {
    bool initialized, warn = false;
    {
        std::lock_guard lock(_mutex);
        initialized = _initialized;
        if (!initialized) {
            // The flag stays set, so a stream of early events gives one warning.
            warn = !_warnedNotInitialized;
            _warnedNotInitialized = true;
        }
    }
    if (!initialized) {
        if (warn) Debug::LogWarning("Attribution: events before initialisation are not kept");
        return;
    }
    std::vector<Parameter> parameters;
    parameters.reserve(values.size());
    for (auto& [k, v] : values)
        parameters.emplace_back(k, v);
    _log->Append(LocalFiles::WallTime(), EventSource::Attribution, name, parameters);
}

void LocalAttribution::UpdateServerUninstallToken(const std::string& token) {
    std::lock_guard lock(_mutex);
    _uninstallToken = token;
}

void LocalAttribution::Log(const std::string& method, const std::string& args) {
    bool debug;
    {
        std::lock_guard lock(_mutex);
        debug = _debug;
    }
    if (debug) Debug::Log("[attribution] " + method + ": " + args);
}

void LocalAttribution::SetAdRevenueDebug(bool debug) {
    std::lock_guard lock(_mutex);
    _adRevenueDebug = debug;
}

void LocalAttribution::StartAdRevenue() {
    std::lock_guard lock(_mutex);
    _adRevenueStarted = true;
}

void LocalAttribution::LogAdRevenue(const AdRevenueData& revenue, const EventValues& additionalParameters) {
    bool debug, started, warn = false;
    {
        std::lock_guard lock(_mutex);
        // Depends on StartAdRevenue alone, not on InitSdk or StartSdk.
        started = _adRevenueStarted;
        if (!started) {
            warn = !_warnedAdRevenue;
            _warnedAdRevenue = true;
        }
        debug = _adRevenueDebug;
    }
    if (!started) {
        if (warn)
            Debug::LogWarning("Attribution: ad revenue before the ad revenue module started is not kept");
        return;
    }
    std::vector<Parameter> parameters;
    // Four fixed entries plus the caller's: two extras reserve six. Extras follow the fixed ones
    // and are not merged with them, so an extra named "currency" becomes a second entry.
    parameters.reserve(4 + additionalParameters.size());
    parameters.emplace_back("monetization_network", revenue.MonetizationNetwork);
    parameters.emplace_back("mediation_network", MediationNetworkName(revenue.Mediation));
    parameters.emplace_back("currency", revenue.CurrencyIso4217Code);
    parameters.emplace_back("revenue", revenue.EventRevenue);
    for (auto& [k, v] : additionalParameters)
        parameters.emplace_back(k, v);
    _log->Append(LocalFiles::WallTime(), EventSource::AdRevenue, "ad_revenue", parameters);
    if (debug) Debug::Log("[attribution] ad revenue from " + revenue.MonetizationNetwork);
}

// Call with _mutex held, as it reads _connector without locking. The comparison relies on the
// ConnectorStage values rising in the order of the steps; a stage beyond atLeast passes too.
void LocalAttribution::RequireConnector(ConnectorStage atLeast, const char* step) const {
    if (_connector < atLeast)
        throw std::logic_error(std::string("purchase connector: ") + step + " out of order");
}

void LocalAttribution::PurchaseConnectorInit(std::shared_ptr<PurchaseRevenueValidationListener> listener,
                                             PurchaseStore) {
    std::lock_guard lock(_mutex);
    if (!_initialized) throw std::logic_error("purchase connector: the attribution SDK is not initialised");
    _validationListener = std::move(listener);
    // Set whatever the stage was before, so a repeated init needs build and start again.
    _connector = ConnectorStage::Configuring;
}

// The value is ignored; like the two setters below, the call only checks that
// PurchaseConnectorInit came first.
void LocalAttribution::PurchaseConnectorSetIsSandbox(bool) {
    std::lock_guard lock(_mutex);
    RequireConnector(ConnectorStage::Configuring, "sandbox mode set");
}

void LocalAttribution::PurchaseConnectorSetAutoLogPurchaseRevenue(unsigned) {
    std::lock_guard lock(_mutex);
    RequireConnector(ConnectorStage::Configuring, "automatic logging set");
}

void LocalAttribution::PurchaseConnectorSetPurchaseRevenueValidationListeners(bool) {
    std::lock_guard lock(_mutex);
    RequireConnector(ConnectorStage::Configuring, "validation listeners set");
}

void LocalAttribution::PurchaseConnectorBuild() {
    std::lock_guard lock(_mutex);
    RequireConnector(ConnectorStage::Configuring, "built");
    _connector = ConnectorStage::Built;
}

void LocalAttribution::PurchaseConnectorStartObservingTransactions() {
    std::lock_guard lock(_mutex);
    RequireConnector(ConnectorStage::Built, "started");
    _connector = ConnectorStage::Observing;
}

bool LocalAttribution::Started() const {
    std::lock_guard lock(_mutex);
    return _started;
}

bool LocalAttribution::HasUninstallToken() const {
    std::lock_guard lock(_mutex);
    // An empty token counts as none, so updating with one clears an earlier token.
    return !_uninstallToken.empty();
}

bool LocalAttribution::ObservingTransactions() const {
    std::lock_guard lock(_mutex);
    // Tests for this exact stage, so a new PurchaseConnectorInit makes it false until transactions
    // are observed again.
    return _connector == ConnectorStage::Observing;
}

} // namespace platform::sdk
