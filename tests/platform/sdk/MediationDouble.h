// A scripted mediation SDK for tests: records what was asked, and hands its callbacks to the
// test, which fires them when, how often and on whichever thread it likes; ads are ready when
// the test says so. Put in place with platform::sdk::Sdk::Use after the Harness is made.
#pragma once

#include "platform/sdk/Mediation.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class ScriptedMediation final : public platform::sdk::Mediation {
public:
    using Error = std::optional<platform::sdk::MediationErrorInfo>;

    platform::sdk::ConsentGeography Geography = platform::sdk::ConsentGeography::Other;

    void SetUserId(const std::string& userId) override { Call("SetUserId " + userId); }
    void AddInitializationCompleteHandler(InitHandler handler) override {
        std::lock_guard lock(_mutex);
        _init.push_back(std::move(handler));
    }
    void InitializeSdk() override { Call("InitializeSdk"); }
    bool IsInitialized() const override { return false; }
    platform::sdk::ConsentGeography ConsentFlowUserGeography() const override { return Geography; }
    void ShowCmpForExistingUser(ConsentCompletion completion) override {
        Call("ShowCmpForExistingUser");
        std::lock_guard lock(_mutex);
        _consent.push_back(std::move(completion));
    }
    void ShowMediationDebugger() override { Call("ShowMediationDebugger"); }
    platform::sdk::BannerLayout Layout;  // what every banner measures
    float Density = 0;

    void AddAdEventHandler(platform::sdk::MediationAdFormat format, EventHandler handler) override {
        std::lock_guard lock(_mutex);
        _handlers[format].push_back(std::move(handler));
    }
    void LoadAd(platform::sdk::MediationAdFormat, const std::string& unit) override { Call("LoadAd " + unit); }
    bool IsAdReady(platform::sdk::MediationAdFormat format, const std::string& unit) const override {
        std::lock_guard lock(_mutex);
        auto it = _ready.find({format, unit});
        return it != _ready.end() && it->second;
    }
    void ShowAd(platform::sdk::MediationAdFormat, const std::string& unit, const std::string&) override {
        Call("ShowAd " + unit);
    }
    void CreateBanner(const std::string& unit, platform::sdk::BannerAnchor anchor) override {
        Call("CreateBanner " + unit + " " + std::to_string(static_cast<int>(anchor)));
    }
    void DestroyBanner(const std::string& unit) override { Call("DestroyBanner " + unit); }
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override {
        Call("SetBannerExtraParameter " + unit + " " + key + " " + value);
    }
    void ShowBanner(const std::string& unit) override { Call("ShowBanner " + unit); }
    void HideBanner(const std::string& unit) override { Call("HideBanner " + unit); }
    platform::sdk::BannerLayout GetBannerLayout(const std::string&) const override { return Layout; }
    float ScreenDensity() const override { return Density; }

    // Whether IsAdReady answers true for the unit; any thread.
    void SetReady(platform::sdk::MediationAdFormat format, const std::string& unit, bool ready) {
        std::lock_guard lock(_mutex);
        _ready[{format, unit}] = ready;
    }
    // An ad event to every handler of its format, on the calling thread.
    void Fire(const platform::sdk::MediationEvent& e) {
        std::vector<EventHandler> handlers;
        {
            std::lock_guard lock(_mutex);
            auto it = _handlers.find(e.Format);
            if (it != _handlers.end()) handlers = it->second;
        }
        for (auto& h : handlers) h(e);
    }
    void Fire(platform::sdk::MediationEventKind kind, platform::sdk::MediationAdFormat format, const std::string& unit,
              double revenue = 0.01, const std::string& error = "no fill") {
        platform::sdk::MediationEvent e;
        e.Kind = kind;
        e.Format = format;
        e.AdUnitId = unit;
        e.Info = {unit, "ScriptedNetwork", "exact", revenue};
        e.Error = {204, error};
        Fire(e);
    }
    // The same, from a thread of its own, as a real SDK would.
    void FireFromWorker(platform::sdk::MediationEventKind kind, platform::sdk::MediationAdFormat format,
                        const std::string& unit, double revenue = 0.01) {
        std::thread([=, this] { Fire(kind, format, unit, revenue); }).join();
    }
    std::size_t Handlers(platform::sdk::MediationAdFormat format) const {
        std::lock_guard lock(_mutex);
        auto it = _handlers.find(format);
        return it == _handlers.end() ? 0 : it->second.size();
    }
    // The calls so far that start with `prefix`.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& c : Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // The SDK reports that it is up, on the calling thread.
    void FireInit() {
        std::vector<InitHandler> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers = _init;
        }
        for (auto& h : handlers) h();
    }
    // Ends consent flow `index` (the order they were asked for), on the calling thread; may be
    // called again for the same flow.
    void CompleteConsent(std::size_t index, Error error = std::nullopt) {
        ConsentCompletion completion;
        {
            std::lock_guard lock(_mutex);
            if (index >= _consent.size()) return;
            completion = _consent[index];
        }
        completion(error);
    }
    std::vector<std::string> Calls() const {
        std::lock_guard lock(_mutex);
        return _calls;
    }

private:
    void Call(std::string what) {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(what));
    }
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
    std::vector<InitHandler> _init;
    std::vector<ConsentCompletion> _consent;
    std::map<platform::sdk::MediationAdFormat, std::vector<EventHandler>> _handlers;
    std::map<std::pair<platform::sdk::MediationAdFormat, std::string>, bool> _ready;
};

} // namespace testsupport
