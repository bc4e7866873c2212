// The program's settings file (--config FILE, default assets/config/settings.json): remote
// configuration URL, service stand-in behaviour, a fixed render quality. Unknown keys are an error naming the
// key. Read once at start; main thread only.
#pragma once

#include "platform/core/Fields.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The local test ad network's behaviour ("test_ad_network"). Every key is optional:
//   fill_rate    0..1, share of loads that fill (spread evenly per format, so runs repeat); or
//                an object of formats to shares, a format left out filling every load
//   latency_s    seconds of engine real time from a request to its result (and to SDK start)
//   errors       texts of failed loads, used in turn
//   revenue_usd  {"banner", "interstitial", "rewarded", "app_open"}: dollars per impression, 0..1000
//   geography    consent region: "gdpr", "other" or "unknown"
//   countdown_s  seconds a full-screen ad, the consent dialog or the debugger stays up
//   show_fail_rate    0..1, share of full-screen shows that fail to display (spread evenly)
//   reward_rate       0..1, share of rewarded shows that grant the reward (spread evenly)
//   reward_delay_s    seconds after a rewarded ad closes that its reward is reported; 0: at the
//                     end of its countdown, before the close
//   banner_refresh_s  seconds between the reloads of a shown banner; 0: none
//   banner_collapsible  banners load expanded and collapse after countdown_s
struct TestAdNetworkSettings {
    double fill_rate = 1;
    std::map<std::string, double> fill_rate_by_format; // overrides fill_rate for a format
    double show_fail_rate = 0;
    double reward_rate = 1;
    double reward_delay_s = 0;
    double banner_refresh_s = 0;
    bool banner_collapsible = false;
    double latency_s = 0.3;
    std::vector<std::string> errors{"No fill"};
    static constexpr double MAX_REVENUE_USD = 1000; // per impression; larger values are refused
    std::map<std::string, double> revenue_usd{{"banner", 0.0004}, {"interstitial", 0.012}, {"rewarded", 0.025}, {"app_open", 0.006}};
    std::string geography = "other";
    double countdown_s = 3;
    // Not from the file: ads, dialogs and the debugger close by themselves after their
    // countdown (headless runs and the bot).
    bool autoClose = false;

    // The share of loads of `format` ("banner", "interstitial", "rewarded", "app_open") that fill.
    double FillRate(const std::string& format) const;

    // False with the key path and what was expected in `error`.
    static bool FromJson(const Json& j, TestAdNetworkSettings& out, std::string& error);
};

struct AppSettings {
    std::string remoteConfigUrl;        // empty: no remote source
    bool firebaseAvailable = true;      // outcome of the local dependency check
    TestAdNetworkSettings testAdNetwork; // behaviour of the local mediation network
    // "render_quality": "high", "medium", "low" or "lowest" fixes the render tier; empty lets
    // a windowed run step down from high as its frames tell.
    std::string renderQuality;

    // A settings file is a few hundred bytes; anything past 1 MiB is not one.
    static constexpr size_t MAX_FILE_BYTES = 1024 * 1024;

    // False with a one-line error naming the file and what was wrong.
    static bool LoadFile(const std::filesystem::path& file, AppSettings& out, std::string& error);
    static bool Parse(const std::string& text, AppSettings& out, std::string& error);
    static AppSettings& Current();
    static std::filesystem::path DefaultFile();
};

} // namespace platform
