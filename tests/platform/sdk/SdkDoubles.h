// Scripted doubles of the outside services for tests: they record what the game asked for and
// answer as the test says. Put in place with platform::sdk::Sdk::Use(...) after the Harness is
// made; they go when its engine does.
#pragma once

#include "platform/sdk/Sdk.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Holds copies, so an entry stays valid after the caller's name and parameter list are gone.
struct LoggedEvent {
    std::string Name;
    std::vector<platform::sdk::Parameter> Parameters;
};

// One mutex guards both lists, so calls may arrive on a worker thread while the test thread reads.
// The readers hand out copies made under the lock, so a result keeps its contents when more events
// arrive.
class RecordingAnalytics final : public platform::sdk::Analytics {
public:
    void LogEvent(const std::string& name, const std::vector<platform::sdk::Parameter>& parameters) override {
        std::lock_guard lock(_mutex);
        _events.push_back({name, parameters});
    }
    void SetUserProperty(std::string name, std::string value) override {
        std::lock_guard lock(_mutex);
        // Appends even when the name was set before: setting "level" to 1 and then to 2 leaves two
        // pairs, in order, so a test sees each change and not just the final value.
        _properties.emplace_back(std::move(name), std::move(value));
    }
    std::vector<LoggedEvent> Events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    // Empties the events only. Properties recorded so far stay, so a test that checks them after a
    // Clear still sees the earlier ones.
    void Clear() {
        std::lock_guard lock(_mutex);
        _events.clear();
    }
    std::vector<std::pair<std::string, std::string>> Properties() const {
        std::lock_guard lock(_mutex);
        return _properties;
    }

private:
    mutable std::mutex _mutex;
    std::vector<LoggedEvent> _events;
    std::vector<std::pair<std::string, std::string>> _properties;
};

// Puts messages, keys and exceptions into one list as text, so their order relative to each other
// can be checked. The first word of a line tells the kind: setting key "scene" to "menu" gives
// "key scene=menu".
class RecordingCrashReporting final : public platform::sdk::CrashReporting {
public:
    void Log(const std::string& message) override { Add("log " + message); }
    void SetCustomKey(const std::string& key, const std::string& value) override {
        Add("key " + key + "=" + value);
    }
    // Keeps only the what() text, so the exception need not outlive the call.
    void LogException(const std::exception& e) override { Add(std::string("non_fatal ") + e.what()); }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    void Add(std::string line) {
        std::lock_guard lock(_mutex);
        _lines.push_back(std::move(line));
    }
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

// Holds each dependency check until the test answers it.
class ScriptedFirebaseApp final : public platform::sdk::FirebaseApp {
public:
    using Result = platform::sdk::TaskResult<platform::sdk::DependencyStatus>;
    // Stores the callback without calling it. There is no mutex in this class, so checks and
    // answers must come from one thread at a time.
    void CheckAndFixDependenciesAsync(std::function<void(Result)> done) override {
        _pending.push_back(std::move(done));
    }
    // Counts every check ever asked for, answered or not: after two checks and one answer it is 1
    // + 1 = 2.
    int Checks() const { return static_cast<int>(_pending.size()) + _answered; }
    // Answers the oldest waiting check. Returns false when none waits, which lets a test notice
    // that the check it expected was never made.
    bool Answer(Result result) {
        if (_pending.empty()) return false;
        // The callback leaves the queue and is counted before it runs, because it may ask for
        // another check. That one joins the back of a queue already in order, and Checks() is
        // right inside the callback too.
        auto done = std::move(_pending.front());
        _pending.pop_front();
        ++_answered;
        done(std::move(result));
        return true;
    }
    bool Answer(platform::sdk::DependencyStatus status) { return Answer(Result::Completed(status)); }

private:
    std::deque<std::function<void(Result)>> _pending;
    int _answered = 0;
};

// Remote configuration whose every step answers at once, as scripted.
class ScriptedRemoteConfig final : public platform::sdk::RemoteConfig {
public:
    using Done = platform::sdk::Done;
    // Results are read at the time of the call, so a test can change them between two fetches.
    // Left alone, both steps succeed.
    platform::sdk::TaskResult<Done> FetchResult = platform::sdk::TaskResult<Done>::Completed({});
    platform::sdk::TaskResult<bool> ActivateResult = platform::sdk::TaskResult<bool>::Completed(true);
    std::map<std::string, std::string> Values;
    bool FailAllValues = false;
    int Fetches = 0;
    // Stays at -1 until the first fetch, which tells "never fetched" from an expiration of 0.
    double LastExpiration = -1;

    void FetchAsync(double expiration, std::function<void(platform::sdk::TaskResult<Done>)> done) override {
        // The counters are updated before the answer, so the callback already sees this fetch. It
        // runs on the caller's thread before FetchAsync returns, and must not be empty.
        ++Fetches;
        LastExpiration = expiration;
        done(FetchResult);
    }
    void ActivateAsync(std::function<void(platform::sdk::TaskResult<bool>)> done) override {
        done(ActivateResult);
    }
    // The defaults are dropped, so GetValue and AllValues know only what the test put in Values.
    // Here an empty callback is accepted.
    void SetDefaultsAsync(std::map<std::string, std::string>,
                          std::function<void(platform::sdk::TaskResult<Done>)> done) override {
        if (done) done(platform::sdk::TaskResult<Done>::Completed({}));
    }
    platform::sdk::ConfigValue GetValue(const std::string& key) const override {
        auto it = Values.find(key);
        // An unknown key gives a default-constructed value, without the RemoteValue source that
        // scripted ones carry.
        if (it == Values.end()) return {};
        return platform::sdk::ConfigValue(it->second, platform::sdk::ValueSource::RemoteValue);
    }
    std::map<std::string, platform::sdk::ConfigValue> AllValues() const override {
        // Affects this method only; GetValue goes on answering single keys.
        if (FailAllValues) throw std::runtime_error("values unavailable");
        std::map<std::string, platform::sdk::ConfigValue> all;
        for (auto& [k, v] : Values)
            all[k] = platform::sdk::ConfigValue(v, platform::sdk::ValueSource::RemoteValue);
        return all;
    }
};

// Records every call in order ("InitSdk key=<set|empty> app=<id> listener=<yes|no>", "SendEvent name
// {k=v,...}", "LogAdRevenue admob GoogleAdMob USD 0.0012500 {k=v,...}", ...); the connector throws when told
// to.
class RecordingAttribution final : public platform::sdk::Attribution {
public:
    bool FailConnector = false;
    // Shares ownership of the listener given to InitSdk, so a test can deliver conversion data
    // through it later.
    std::shared_ptr<platform::sdk::ConversionDataListener> Listener;

    void SetIsDebug(bool debug) override { Add(std::string("SetIsDebug ") + (debug ? "true" : "false")); }
    void InitSdk(const std::string& devKey, const std::string& appId,
                 std::shared_ptr<platform::sdk::ConversionDataListener> listener) override {
        Listener = listener;
        // Notes only whether a key was given, never its text, so a log of calls does not show the
        // key.
        Add("InitSdk key=" + std::string(devKey.empty() ? "empty" : "set") + " app=" + appId +
            " listener=" + (listener ? "yes" : "no"));
    }
    void StartSdk() override { Add("StartSdk"); }
    void SendEvent(const std::string& name, const platform::sdk::EventValues& values) override {
        Add("SendEvent " + name + " " + Text(values));
    }
    void UpdateServerUninstallToken(const std::string& token) override { Add("UninstallToken " + token); }
    void Log(const std::string& method, const std::string& args) override {
        Add("Log " + method + " " + args);
    }
    // The flag is not recorded, so a test can see that the call was made but not with which value.
    void SetAdRevenueDebug(bool) override { Add("SetAdRevenueDebug"); }
    void StartAdRevenue() override { Add("StartAdRevenue"); }
    void LogAdRevenue(const platform::sdk::AdRevenueData& r,
                      const platform::sdk::EventValues& extra) override {
        char amount[64];
        // A fixed seven decimals keeps tiny revenues readable and comparable as text. An amount
        // too long for the buffer is cut, not written past its end.
        std::snprintf(amount, sizeof amount, "%.7f", r.EventRevenue);
        Add("LogAdRevenue " + r.MonetizationNetwork + " " + platform::sdk::MediationNetworkName(r.Mediation) +
            " " + r.CurrencyIso4217Code + " " + amount + " " + Text(extra));
    }
    void PurchaseConnectorInit(std::shared_ptr<platform::sdk::PurchaseRevenueValidationListener>,
                               platform::sdk::PurchaseStore) override {
        // Recorded before the throw, so a failed attempt still shows up in Calls().
        Add("Connector Init");
        if (FailConnector) throw std::runtime_error("no billing service");
    }
    void PurchaseConnectorSetIsSandbox(bool sandbox) override {
        Add(std::string("Connector Sandbox ") + (sandbox ? "true" : "false"));
    }
    void PurchaseConnectorSetAutoLogPurchaseRevenue(unsigned options) override {
        Add("Connector AutoLog " + std::to_string(options));
    }
    void PurchaseConnectorSetPurchaseRevenueValidationListeners(bool) override { Add("Connector Listeners"); }
    void PurchaseConnectorBuild() override { Add("Connector Build"); }
    void PurchaseConnectorStartObservingTransactions() override { Add("Connector Observe"); }

    std::vector<std::string> Calls() const {
        std::lock_guard lock(_mutex);
        return _calls;
    }
    // Calls starting with `prefix`.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        // Works on the copy that Calls() makes under its own lock. Locking here as well would take
        // the same non-recursive mutex twice. The search is pinned to position 0, so it matches
        // only at the start, and an empty prefix returns every call.
        for (auto& c : Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

private:
    // Joins the pairs in iteration order, as in "{a=1,b=2}". A length above 1 means a pair already
    // follows the brace, so a comma is due; no values give "{}".
    static std::string Text(const platform::sdk::EventValues& values) {
        std::string out = "{";
        for (auto& [k, v] : values)
            out += (out.size() > 1 ? "," : "") + k + "=" + v;
        return out + "}";
    }
    void Add(std::string call) {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
};

} // namespace testsupport
