// Scripted doubles of the outside services for tests: they record what the game asked for and
// answer as the test says. Put in place with platform::sdk::Sdk::Use(...) after the Harness is
// made; they go when its engine does.
#pragma once

#include "platform/sdk/Sdk.h"

#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct LoggedEvent {
    std::string Name;
    std::vector<platform::sdk::Parameter> Parameters;
};

class RecordingAnalytics final : public platform::sdk::Analytics {
public:
    void LogEvent(std::string name, std::vector<platform::sdk::Parameter> parameters) override {
        std::lock_guard lock(_mutex);
        _events.push_back({std::move(name), std::move(parameters)});
    }
    void SetUserProperty(std::string name, std::string value) override {
        std::lock_guard lock(_mutex);
        _properties.emplace_back(std::move(name), std::move(value));
    }
    std::vector<LoggedEvent> Events() const {
        std::lock_guard lock(_mutex);
        return _events;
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

class RecordingCrashReporting final : public platform::sdk::CrashReporting {
public:
    void Log(const std::string& message) override { Add("log " + message); }
    void SetCustomKey(const std::string& key, const std::string& value) override { Add("key " + key + "=" + value); }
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
    void CheckAndFixDependenciesAsync(std::function<void(Result)> done) override { _pending.push_back(std::move(done)); }
    int Checks() const { return static_cast<int>(_pending.size()) + _answered; }
    bool Answer(Result result) {
        if (_pending.empty()) return false;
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
    platform::sdk::TaskResult<Done> FetchResult = platform::sdk::TaskResult<Done>::Completed({});
    platform::sdk::TaskResult<bool> ActivateResult = platform::sdk::TaskResult<bool>::Completed(true);
    std::map<std::string, std::string> Values;
    bool FailAllValues = false;
    int Fetches = 0;
    double LastExpiration = -1;

    void FetchAsync(double expiration, std::function<void(platform::sdk::TaskResult<Done>)> done) override {
        ++Fetches;
        LastExpiration = expiration;
        done(FetchResult);
    }
    void ActivateAsync(std::function<void(platform::sdk::TaskResult<bool>)> done) override { done(ActivateResult); }
    void SetDefaultsAsync(std::map<std::string, std::string>, std::function<void(platform::sdk::TaskResult<Done>)> done) override {
        if (done) done(platform::sdk::TaskResult<Done>::Completed({}));
    }
    platform::sdk::ConfigValue GetValue(const std::string& key) const override {
        auto it = Values.find(key);
        if (it == Values.end()) return {};
        return platform::sdk::ConfigValue(it->second, platform::sdk::ValueSource::RemoteValue);
    }
    std::map<std::string, platform::sdk::ConfigValue> AllValues() const override {
        if (FailAllValues) throw std::runtime_error("values unavailable");
        std::map<std::string, platform::sdk::ConfigValue> all;
        for (auto& [k, v] : Values) all[k] = platform::sdk::ConfigValue(v, platform::sdk::ValueSource::RemoteValue);
        return all;
    }
};

} // namespace testsupport
