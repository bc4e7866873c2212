// A scripted mediation SDK for tests: records what was asked, and hands its callbacks to the
// test, which fires them when, how often and on whichever thread it likes. Put in place with
// platform::sdk::Sdk::Use after the Harness is made.
#pragma once

#include "platform/sdk/Mediation.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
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
    void AddAdEventHandler(platform::sdk::MediationAdFormat, EventHandler) override {}
    void LoadAd(platform::sdk::MediationAdFormat, const std::string& unit) override { Call("LoadAd " + unit); }
    bool IsAdReady(platform::sdk::MediationAdFormat, const std::string&) const override { return false; }
    void ShowAd(platform::sdk::MediationAdFormat, const std::string& unit, const std::string&) override {
        Call("ShowAd " + unit);
    }
    void CreateBanner(const std::string& unit, platform::sdk::BannerAnchor) override { Call("CreateBanner " + unit); }
    void DestroyBanner(const std::string&) override {}
    void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    platform::sdk::BannerLayout GetBannerLayout(const std::string&) const override { return {}; }
    float ScreenDensity() const override { return 0; }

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
};

} // namespace testsupport
