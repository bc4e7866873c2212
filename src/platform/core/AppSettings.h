// The program's settings file (--config FILE, default assets/config/settings.json): remote
// configuration URL, service stand-in behaviour. Unknown keys are an error naming the key.
// Read once at start; main thread only.
#pragma once

#include "platform/core/Fields.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The local test ad network's behaviour ("test_ad_network"). Every key is optional:
//   fill_rate    0..1, share of loads that fill (spread evenly, so runs repeat)
//   latency_s    seconds of engine real time from a request to its result (and to SDK start)
//   errors       texts of failed loads, used in turn
//   revenue_usd  {"banner", "interstitial", "rewarded", "app_open"}: dollars per impression, 0..1000
//   geography    consent region: "gdpr", "other" or "unknown"
//   countdown_s  seconds a full-screen ad, the consent dialog or the debugger stays up
struct TestAdNetworkSettings {
    double fill_rate = 1;
    double latency_s = 0.3;
    std::vector<std::string> errors{"No fill"};
    static constexpr double MAX_REVENUE_USD = 1000; // per impression; larger values are refused
    std::map<std::string, double> revenue_usd{{"banner", 0.0004}, {"interstitial", 0.012}, {"rewarded", 0.025}, {"app_open", 0.006}};
    std::string geography = "other";
    double countdown_s = 3;
    // Not from the file: ads, dialogs and the debugger close by themselves after their
    // countdown (headless runs and the bot).
    bool autoClose = false;

    // False with the key path and what was expected in `error`.
    static bool FromJson(const Json& j, TestAdNetworkSettings& out, std::string& error);
};

struct AppSettings {
    std::string remoteConfigUrl;        // empty: no remote source
    bool firebaseAvailable = true;      // outcome of the local dependency check
    TestAdNetworkSettings testAdNetwork; // behaviour of the local mediation network

    // A settings file is a few hundred bytes; anything past 1 MiB is not one.
    static constexpr size_t MAX_FILE_BYTES = 1024 * 1024;

    // False with a one-line error naming the file and what was wrong.
    static bool LoadFile(const std::filesystem::path& file, AppSettings& out, std::string& error);
    static bool Parse(const std::string& text, AppSettings& out, std::string& error);
    static AppSettings& Current();
    static std::filesystem::path DefaultFile();
};

} // namespace platform
