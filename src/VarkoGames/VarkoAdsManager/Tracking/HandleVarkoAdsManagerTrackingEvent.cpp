/*
 * Subscribes static handlers to the advertising callback hub and turns each AdData record into
 * Firebase events. Load errors, display errors, clicks and reward completions log one event
 * apiece. Paid events pass through LogAdPaidEvent, which logs the detailed record and hands it to
 * LogRevenuePaidEventToFirebase; unless the revenue is negative, a copy then travels through
 * ThreadDispatcher to the AppsFlyer report. Interstitial and rewarded payments also advance
 * counters kept in PlayerPrefs. No handler here is attached until Initialize has run, and a
 * cleared hub needs it again.
 */
#include "VarkoGames/VarkoAdsManager/Tracking/HandleVarkoAdsManagerTrackingEvent.h"

#include "VarkoGames/VarkoAdsManager/ThreadDispatcher.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"

#include "Tessarine/AppsFlyerUtils/AppsFlyerWrapper.h"
#include "Tessarine/Firebase/FirebaseManager.h"

#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/sdk/Analytics.h"

#include <cstdio>
#include <vector>

namespace VarkoGames::VarkoAdsManager::Tracking {

using API::AdData;
using API::AdFormat;
using platform::sdk::Parameter;
using Callbacks = API::VarkoAdsManagerCallbacks;
using Tessarine::AppsFlyerWrapperNS::AppsFlyerWrapper;

namespace {

// Turns a null format name into an empty string, so a click on a format that
// ConverAdFormatToParamValue does not map still sends an ad_format parameter.
const char* Text(const char* s) { return s ? s : ""; }

} // namespace

// Must run once per cleared hub: with the handlers attached twice, every event would be logged
// twice and one paid interstitial would advance its counter by two.
void HandleVarkoAdsManagerTrackingEvent::Initialize() {
    // The lists hold addresses, so Add works on the hub's own events and not on copies. All events
    // in one list must have the same type, or the loop does not compile.
    for (auto* e : {&Callbacks::Banner::OnBannerLoadedFailedEvent, &Callbacks::OpenAd::OnOpenAdLoadedFailedEvent,
                    &Callbacks::Interstitial::OnInterstitialLoadedFailedEvent, &Callbacks::Rewarded::OnRewardedLoadedFailedEvent})
        e->Add(&OnAdErrorLoadEvent);
    for (auto* e : {&Callbacks::Banner::OnBannerFailedToDisplayEvent, &Callbacks::OpenAd::OnOpenAdFailedToDisplayEvent,
                    &Callbacks::Interstitial::OnInterstitialFailedToDisplayEvent,
                    &Callbacks::Rewarded::OnRewardedFailedToDisplayEvent})
        e->Add(&OnAdErrorShowEvent);
    for (auto* e : {&Callbacks::Banner::OnBannerClickedEvent, &Callbacks::OpenAd::OnOpenAdClickedEvent,
                    &Callbacks::Interstitial::OnInterstitialClickedEvent, &Callbacks::Rewarded::OnRewardedClickedEvent})
        e->Add(&OnAdClickCustomEvent);
    // Paid events get a handler per format, because each format reports under its own event name
    // and two of them also count milestones.
    Callbacks::Banner::OnBannerPaidEvent.Add(&OnBannerAdPaidEvent);
    Callbacks::OpenAd::OnOpenAdPaidEvent.Add(&OnOpenAdPaidEvent);
    Callbacks::Interstitial::OnInterstitialPaidEvent.Add(&OnInterstitialAdPaidEvent);
    Callbacks::Rewarded::OnRewardedPaidEvent.Add(&OnRewardedAdPaidEvent);
    Callbacks::Rewarded::OnRewardedCompleteEvent.Add(&OnAdRewardCompletionEvent);
}

// Both banner kinds report as "banner". The default branch returns null, so a caller must guard
// the result before using it as a string, as the click handler does through Text.
const char* HandleVarkoAdsManagerTrackingEvent::ConverAdFormatToParamValue(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
    case AdFormat::CollasibleBanner: return "banner";
    case AdFormat::OpenAd: return "open_ad";
    case AdFormat::Native: return "native";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::InterstitialReward: return "interstitial_rewarded";
    default: return nullptr;
    }
}

// Feeds the ad_format of ad_impression, so these strings are reported data: changing one splits
// the statistics of that format.
const char* HandleVarkoAdsManagerTrackingEvent::AdFormatMemberName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::CollasibleBanner: return "CollasibleBanner";
    case AdFormat::OpenAd: return "OpenAd";
    case AdFormat::Native: return "Native";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::InterstitialReward: return "InterstitialReward";
    case AdFormat::InterstitialSplash: return "InterstitialSplash";
    }
    // Reached only by a value outside the listed members. Empty instead of null lets the caller
    // pass the result on without a check.
    return "";
}

void HandleVarkoAdsManagerTrackingEvent::OnAdErrorLoadEvent(const AdData& adData) {
    // The slot's format default is reported, not the placement it was loading for.
    std::string placement;
    // A failed interstitial load for placement 302 is reported as 300, so failures of one format
    // gather under one id. Formats without a case, such as Native, keep the placement of their
    // record.
    switch (adData.AdFormat) {
    case AdFormat::Banner:
    case AdFormat::CollasibleBanner: placement = "100"; break;
    case AdFormat::OpenAd: placement = "400"; break;
    case AdFormat::Interstitial: placement = "300"; break;
    case AdFormat::Rewarded: placement = "200"; break;
    default: placement = adData.PlacementID; break;
    }
    std::string reason = adData.ErrorReason.empty() ? "unknown" : adData.ErrorReason;
    // Firebase limits a string parameter to 100 characters. A reason of exactly 100 passes whole,
    // while one of 101 or more is cut to its first 99.
    if (reason.size() > 100) reason = reason.substr(0, 99);
    FirebaseManager::LogEvent(AdsTrackingName::ad_error_load, {Parameter(AdsTrackingParam::error_reason, reason),
                                                               Parameter(AdsTrackingParam::ad_unit_id, adData.AdID),
                                                               Parameter(AdsTrackingParam::placement_id, placement)});
    // The wording is the same for every format; the placement id tells them apart, for example 100
    // for a banner and 400 for an app-open ad.
    platform::Debug::LogWarning("Load Reward error " + placement + " " + reason);
}

// Reports the placement of the record itself, unlike OnAdErrorLoadEvent, which replaces it with
// the default of the format.
void HandleVarkoAdsManagerTrackingEvent::OnAdErrorShowEvent(const AdData& adData) {
    FirebaseManager::LogEvent(AdsTrackingName::ad_error_show,
                              {Parameter(AdsTrackingParam::error_reason, adData.ErrorReason),
                               Parameter(AdsTrackingParam::ad_unit_id, adData.AdID),
                               Parameter(AdsTrackingParam::placement_id, adData.PlacementID)});
}

void HandleVarkoAdsManagerTrackingEvent::OnAdRewardCompletionEvent(const AdData& adData) {
    FirebaseManager::LogEvent(AdsTrackingName::ad_reward_completion,
                              {Parameter(AdsTrackingParam::ad_unit_id, adData.AdID),
                               Parameter(AdsTrackingParam::placement_id, adData.PlacementID)});
}

// The format goes out in the snake-case spelling here and as the member name in ad_impression: an
// app-open ad is "open_ad" in one and "OpenAd" in the other.
void HandleVarkoAdsManagerTrackingEvent::OnAdClickCustomEvent(const AdData& adData) {
    FirebaseManager::LogEvent(AdsTrackingName::ad_click_custom,
                              {Parameter(AdsTrackingParam::ad_unit_id, adData.AdID),
                               Parameter(AdsTrackingParam::placement_id, adData.PlacementID),
                               Parameter(AdsTrackingParam::ad_format, Text(ConverAdFormatToParamValue(adData.AdFormat)))});
}

void HandleVarkoAdsManagerTrackingEvent::OnBannerAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, AdsTrackingName::paid_ad_banner);
}
void HandleVarkoAdsManagerTrackingEvent::OnOpenAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, AdsTrackingName::paid_ad_open_ads);
}
void HandleVarkoAdsManagerTrackingEvent::OnNativeAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, AdsTrackingName::paid_ad_native);
}

// The counter advances for every paid event, even one with negative revenue: the early return in
// LogRevenuePaidEventToFirebase ends only that method.
void HandleVarkoAdsManagerTrackingEvent::OnInterstitialAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, AdsTrackingName::paid_ad_interstitial);
    CountMilestone(InterAdClosedTotal, "Camp_InterClose_", "InterClose");
}

void HandleVarkoAdsManagerTrackingEvent::OnRewardedAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, AdsTrackingName::paid_ad_rewarded);
    CountMilestone(RewardAdClosedTotal, "Camp_RewardedComplete_", "RewardedComplete");
}

// Logs the running count each time and a separate milestone event at 5, 10, 15 and 20. With the
// interstitial arguments, n = 10 logs Camp_InterClose_10 and then InterClose with count 10; n = 7
// or n = 25 logs only InterClose.
void HandleVarkoAdsManagerTrackingEvent::CountMilestone(const char* key, const char* milestonePrefix,
                                                        const char* eventName) {
    const int n = platform::PlayerPrefs::IncrementInt(key);
    if (n <= 20 && n % 5 == 0) FirebaseManager::LogEvent(milestonePrefix + std::to_string(n));
    FirebaseManager::LogEvent(eventName, "count", std::to_string(n));
}

void HandleVarkoAdsManagerTrackingEvent::LogAdPaidEvent(const AdData& adData, const std::string& trackingName) {
    // The record is the controller's; only the booster text is filled in on its behalf.
    if (adData.RevenueBoosterCheck.empty()) const_cast<AdData&>(adData).RevenueBoosterCheck = "false";
    // Revenue is sent in micros, as the record holds it, and before its sign is checked, so a
    // negative amount still appears in this event.
    FirebaseManager::LogEvent(trackingName, {Parameter(AdsTrackingParam::placement_id, adData.PlacementID),
                                             Parameter(AdsTrackingParam::ad_unit_id, adData.AdID),
                                             Parameter(AdsTrackingParam::precision_type, adData.PrecisionType),
                                             Parameter(AdsTrackingParam::revenue_micros, adData.RevenueMicros),
                                             Parameter(AdsTrackingParam::ad_source_id, adData.AdSourceID),
                                             Parameter(AdsTrackingParam::ad_source_name, adData.AdSourceName),
                                             Parameter(AdsTrackingParam::loading_time, adData.LoadTime),
                                             Parameter(AdsTrackingParam::revenue_init, adData.RevenueInitMicros),
                                             Parameter(AdsTrackingParam::revenue_source, adData.RevenueSource),
                                             Parameter(AdsTrackingParam::sdk_type, adData.SdkType),
                                             Parameter(AdsTrackingParam::revenue_booster_check, "false")});
    // Comes last because it may stop at a negative revenue; the detailed event above is already
    // logged by then.
    LogRevenuePaidEventToFirebase(adData);
}

void HandleVarkoAdsManagerTrackingEvent::LogRevenuePaidEventToFirebase(const AdData& adData) {
    // A negative amount marks a failed revenue report, so neither ad_impression nor the
    // attribution report is sent for it. Zero passes and is reported as a value of 0.
    if (adData.RevenueMicros < 0) {
        char revenue[64];
        // %g keeps the number short in the message: -1 prints as "-1", where std::to_string would
        // give "-1.000000".
        std::snprintf(revenue, sizeof revenue, "%g", adData.RevenueMicros);
        platform::Debug::LogError("MAX Ad revenue for placement " + adData.PlacementID + " returned " + revenue +
                                  " due to an error.");
        return;
    }
    // Only records whose source is "Max" log ad_impression here. Its value is in dollars, so 12500
    // micros become 0.0125.
    if (adData.RevenueSource == "Max") {
        FirebaseManager::LogEvent(AdsTrackingName::ad_impression,
                                  {Parameter("ad_platform", "AppLovin"), Parameter("ad_source", adData.AdSourceName),
                                   Parameter("ad_unit_name", adData.AdSourceID),
                                   Parameter("ad_format", AdFormatMemberName(adData.AdFormat)),
                                   Parameter("value", adData.RevenueMicros / 1000000.0), Parameter("currency", "USD")});
    }
    // A copy: the record may be replaced before the next frame.
    ThreadDispatcher::ExecuteOnMainThread([copy = adData] { LogRevenuePaidEventToAppsFlyer(copy); });
}

// Runs later, when the dispatcher drains its queue, so it must take everything from its argument
// and not look up the controller's current record.
void HandleVarkoAdsManagerTrackingEvent::LogRevenuePaidEventToAppsFlyer(const AdData& adData) {
    const platform::sdk::EventValues values{{"ad_unit_id", adData.PlacementID}, {"precision_type", adData.PrecisionType}};
    if (adData.RevenueSource == "Max")
        AppsFlyerWrapper::TrackRevenueMAX(adData.RevenueMicros / 1000000.0, "USD", "", values);
    else
        AppsFlyerWrapper::TrackRevenueAdmob(adData.RevenueMicros, "USD", "", values);
}

} // namespace VarkoGames::VarkoAdsManager::Tracking
