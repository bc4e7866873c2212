// Turns the advertising events of the hub into analytics events and revenue reports: load and
// display errors, clicks, reward completions, one paid event per impression, the standard ad
// impression with value and currency, attribution revenue, and milestones of paid interstitial
// and rewarded impressions. Static and stateless; attached once by the facade. Main thread
// only (the hub is raised there); the attribution report goes through the dispatcher.
#pragma once

#include "VarkoGames/VarkoAdsManager/AdData.h"

#include <string>

namespace VarkoGames::VarkoAdsManager::Tracking {

class HandleVarkoAdsManagerTrackingEvent {
public:
    struct AdsTrackingName {
        static constexpr const char* ad_error_load = "ad_error_load";
        static constexpr const char* ad_error_show = "ad_error_show";
        static constexpr const char* ad_reward_completion = "ad_reward_completion";
        static constexpr const char* ad_click_custom = "ad_click_custom";
        static constexpr const char* paid_ad_interstitial = "paid_ad_interstitial";
        static constexpr const char* paid_ad_native = "paid_ad_native";
        static constexpr const char* paid_ad_banner = "paid_ad_banner";
        static constexpr const char* paid_ad_open_ads = "paid_ad_open_ads";
        static constexpr const char* paid_ad_rewarded = "paid_ad_rewarded";
        static constexpr const char* ad_impression = "ad_impression";
    };
    struct AdsTrackingParam {
        static constexpr const char* error_reason = "error_reason";
        static constexpr const char* ad_unit_id = "ad_unit_id";
        static constexpr const char* placement_id = "placement_id";
        static constexpr const char* ad_format = "ad_format";
        static constexpr const char* precision_type = "precision_type";
        static constexpr const char* revenue_micros = "revenue_micros";
        static constexpr const char* ad_source_id = "ad_source_id";
        static constexpr const char* ad_source_name = "ad_source_name";
        static constexpr const char* loading_time = "loading_time";
        static constexpr const char* revenue_init = "revenue_init";
        static constexpr const char* revenue_booster_check = "revenue_booster_check";
        static constexpr const char* revenue_source = "revenue_source";
        static constexpr const char* sdk_type = "sdk_type";
    };
    // Integer preferences: paid interstitial and rewarded impressions over all runs.
    static constexpr const char* InterAdClosedTotal = "InterAdClosedTotal";
    static constexpr const char* RewardAdClosedTotal = "RewardAdClosedTotal";

    // Attaches every handler to the hub; each call attaches them again.
    static void Initialize();

    static void OnAdErrorLoadEvent(const API::AdData& adData);
    static void OnAdErrorShowEvent(const API::AdData& adData);
    static void OnAdRewardCompletionEvent(const API::AdData& adData);
    static void OnAdClickCustomEvent(const API::AdData& adData);
    static void OnBannerAdPaidEvent(const API::AdData& adData);
    static void OnOpenAdPaidEvent(const API::AdData& adData);
    static void OnInterstitialAdPaidEvent(const API::AdData& adData);
    static void OnRewardedAdPaidEvent(const API::AdData& adData);
    static void OnNativeAdPaidEvent(const API::AdData& adData); // attached to nothing

    // "banner", "open_ad", ...; null (nullptr) for InterstitialSplash.
    static const char* ConverAdFormatToParamValue(API::AdFormat format);
    // The format's member name: "Banner", "OpenAd", "Interstitial", ...
    static const char* AdFormatMemberName(API::AdFormat format);

private:
    static void LogAdPaidEvent(const API::AdData& adData, const std::string& trackingName);
    static void LogRevenuePaidEventToFirebase(const API::AdData& adData);
    static void LogRevenuePaidEventToAppsFlyer(const API::AdData& adData);
    static void CountMilestone(const char* key, const char* milestoneFormat, const char* eventName);
};

} // namespace VarkoGames::VarkoAdsManager::Tracking
