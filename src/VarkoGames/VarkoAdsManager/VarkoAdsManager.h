// The one advertising object the game talks to: its settings, the one-time initialisation
// (remote configuration, network start, splash ad, then preloading), the gates every request
// passes (initialised, ads not removed, placement allowed), the ad loading state (overlay,
// banner, paused game time) and the panel drawn behind the banner. A persistent single
// instance made from the template "VarkoAdsManager". Main thread only.
//
// | state          | from                          | requests                              |
// |----------------|-------------------------------|---------------------------------------|
// | not started    | creation                      | answered at once (see below)          |
// | initialising   | first Initialize              | answered at once                      |
// | initialised    | network started or timed out  | gated, then forwarded to the network  |
//
// Answered at once: show requests call their callback (a rewarded one with false), queries
// answer false, loads and hides do nothing, the consent form is not answered. With no network
// manager (the settings select none) the layer stays answered-at-once after initialising.
#pragma once

#include "VarkoGames/VarkoAdsManager/AdData.h"
#include "VarkoGames/VarkoAdsManager/AdFormat.h"
#include "VarkoGames/VarkoAdsManager/AdsTuningDefaults.h"
#include "VarkoGames/VarkoAdsManager/BannerPosition.h"
#include "VarkoGames/VarkoAdsManager/BannerSize.h"
#include "VarkoGames/VarkoAdsManager/PlacementIDs.h"
#include "VarkoGames/VarkoAdsManager/Settings/AdsNetworkSetting.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractNetworkAdsManager;

class VarkoAdsManager : public platform::Component {
public:
    using Callback = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;

    static constexpr const char* RESOURCE_PATH = "VarkoAdsManager";
    static constexpr const char* BANNER_BACKGROUND_PATH = "BannerBackGroundCanvas";
    // Integer preferences: 1 = ads removed; app starts seen by the advertising layer.
    static constexpr const char* PREF_REMOVE_AD = "REMOVE_AD";
    static constexpr const char* PREF_SESSION_COUNT = "SESSION_COUNT";

    struct SettingData {
        float FirebaseTimeout = 5;      // seconds initialisation waits for remote configuration
        float AdInitializeTimeout = 7;  // seconds initialisation waits for the mediation SDK
        bool PauseTimeWhenShowAd = true;
        bool ToggleLoadingWhenShowAd = true;
        platform::Ref<platform::GameObject> LoadingUIPrefab; // template of the ad loading overlay
        bool UseDefaultTracking = true;
        std::vector<API::AdFormat> PreloadAds{API::AdFormat::OpenAd, API::AdFormat::Interstitial, API::AdFormat::Rewarded};

        template <class V>
        void Fields(V& v) {
            v("FirebaseTimeout", FirebaseTimeout);
            v("AdInitializeTimeout", AdInitializeTimeout);
            v("PauseTimeWhenShowAd", PauseTimeWhenShowAd);
            v("ToggleLoadingWhenShowAd", ToggleLoadingWhenShowAd);
            v("LoadingUIPrefab", LoadingUIPrefab);
            v("UseDefaultTracking", UseDefaultTracking);
            v("PreloadAds", PreloadAds);
        }
    };

    // Remote configuration keys of the advertising values and the defaults read with them.
    struct RemoteConfigSettingData {
        std::string ads_Placement_Config_Key = "ads_placement_config_2";
        std::string ad_time_out_key = "ad_time_out";
        std::string time_between_inter_sec_key = "time_between_inter_sec";
        std::string session_before_first_openAd_key = "session_before_first_openAd";
        std::string is_using_collapsible_key = "is_using_collapsible";
        std::int32_t AD_LOAD_TIME_OUT = AdsTuningDefaults::AD_LOAD_TIME_OUT;
        std::int32_t TIME_BETWEEN_INTER_SEC = AdsTuningDefaults::TIME_BETWEEN_INTER_SEC;
        std::int32_t SESSION_BEFORE_FIRST_OPENAD = AdsTuningDefaults::SESSION_BEFORE_FIRST_OPENAD;
        bool IS_USING_COLLAPSIBLE = AdsTuningDefaults::IS_USING_COLLAPSIBLE;

        template <class V>
        void Fields(V& v) {
            v("ads_Placement_Config_Key", ads_Placement_Config_Key);
            v("ad_time_out_key", ad_time_out_key);
            v("time_between_inter_sec_key", time_between_inter_sec_key);
            v("session_before_first_openAd_key", session_before_first_openAd_key);
            v("is_using_collapsible_key", is_using_collapsible_key);
            v("AD_LOAD_TIME_OUT", AD_LOAD_TIME_OUT);
            v("TIME_BETWEEN_INTER_SEC", TIME_BETWEEN_INTER_SEC);
            v("SESSION_BEFORE_FIRST_OPENAD", SESSION_BEFORE_FIRST_OPENAD);
            v("IS_USING_COLLAPSIBLE", IS_USING_COLLAPSIBLE);
        }
    };

    struct SplashOpenSetting {
        std::string AppOpenAdPlacementID;
        std::string SplashInterAdPlacementID;
        float SplashOpenTimeout = 7; // seconds the splash waits for its ad to load

        template <class V>
        void Fields(V& v) {
            v("AppOpenAdPlacementID", AppOpenAdPlacementID);
            v("SplashInterAdPlacementID", SplashInterAdPlacementID);
            v("SplashOpenTimeout", SplashOpenTimeout);
        }
    };

    struct BannerSettingData {
        bool ReloadIfLoadedFail = true;
        std::int32_t LoadFailedRetryAttempts = 6;
        bool ShowBannerBackGround = true;
        platform::Vector2 BannerBorderSize{15, 15}; // pixels added to the banner's width and height
        platform::Color BackGroundColor{1, 1, 1, 1};
        std::string BackGroundSprite; // not used

        // The panel's image; made from "BannerBackGroundCanvas" under `owner` on first use.
        platform::Image* BannerBackGroundImage(platform::Transform* owner);

        template <class V>
        void Fields(V& v) {
            v("ReloadIfLoadedFail", ReloadIfLoadedFail);
            v("LoadFailedRetryAttempts", LoadFailedRetryAttempts);
            v("ShowBannerBackGround", ShowBannerBackGround);
            v("BannerBorderSize", BannerBorderSize);
            v("BackGroundColor", BackGroundColor);
            v("BackGroundSprite", BackGroundSprite);
        }

    private:
        platform::Ref<platform::Image> bannerBackGroundImage;
    };

    struct OpenAdSettingData {
        bool ReloadIfLoadedFail = true;
        bool ReloadAfterShow = true;
        std::int32_t LoadFailedRetryAttempts = 6;
        float TimeIntervalBetweenAds = 5;
        bool ShowAdResume = true;
        std::string PlacementIdSplashResume = "402";
        // Seconds of game time after an app-open ad closes before a return to the app shows
        // another; 0: no wait of its own.
        float MinSecondsSinceLastOpenAd = 0;

        template <class V>
        void Fields(V& v) {
            v("ReloadIfLoadedFail", ReloadIfLoadedFail);
            v("ReloadAfterShow", ReloadAfterShow);
            v("LoadFailedRetryAttempts", LoadFailedRetryAttempts);
            v("TimeIntervalBetweenAds", TimeIntervalBetweenAds);
            v("ShowAdResume", ShowAdResume);
            v("PlacementIdSplashResume", PlacementIdSplashResume);
            v("MinSecondsSinceLastOpenAd", MinSecondsSinceLastOpenAd);
        }
    };

    struct InterstitialSettingData {
        bool ReloadIfLoadedFail = true;
        bool ReloadAfterShow = true;
        std::int32_t LoadFailedRetryAttempts = 6;
        bool WaitForLoadingAdIfNotReady = true;

        template <class V>
        void Fields(V& v) {
            v("ReloadIfLoadedFail", ReloadIfLoadedFail);
            v("ReloadAfterShow", ReloadAfterShow);
            v("LoadFailedRetryAttempts", LoadFailedRetryAttempts);
            v("WaitForLoadingAdIfNotReady", WaitForLoadingAdIfNotReady);
        }
    };

    struct RewardedSettingData {
        bool ReloadIfLoadedFail = true;
        std::int32_t LoadFailedRetryAttempts = 6;
        // Ads kept loaded; at least 1.
        std::int32_t RewardedCacheAds() const { return rewardedCacheAds < 2 ? 1 : rewardedCacheAds; }
        void SetRewardedCacheAds(std::int32_t n) { rewardedCacheAds = n; }

        template <class V>
        void Fields(V& v) {
            v("ReloadIfLoadedFail", ReloadIfLoadedFail);
            v("LoadFailedRetryAttempts", LoadFailedRetryAttempts);
            v("rewardedCacheAds", rewardedCacheAds);
        }

    private:
        std::int32_t rewardedCacheAds = 1;
    };

    // The live facade; with none, one is made from its template (a bare one, logged, when the
    // template is missing), so callers always get one.
    static VarkoAdsManager* Instance();
    static bool HasInstance();

    const RemoteConfigSettingData& RemoteConfigSetting() const { return remoteConfigSetting; }
    BannerSettingData& BannerSetting() { return bannerSetting; }
    OpenAdSettingData& OpenAdSetting() { return openAdSetting; }
    InterstitialSettingData& InterstitialSetting() { return interstitialSetting; }
    RewardedSettingData& RewardedSetting() { return rewardedSetting; }
    SettingData& GeneralSetting() { return generalSetting; }
    SplashOpenSetting& SplashSetting() { return splashOpenSetting; }
    bool IsItitialized() const { return isInitialized; }
    // The network settings asset, loaded on first use; null (logged) when it is missing.
    const Settings::AdsNetworkSetting* AdsSetting();
    // The per-network manager once initialisation has started it; null before (and when the
    // settings select no network).
    AbstractNetworkAdsManager* ActiveAdsManager() const;

    // The first call starts the initialisation routine and `OnInitializeCompleted` is called
    // once it (splash ad included) is done; later calls do nothing and are never called back.
    void Initialize(BoolCallback OnInitializeCompleted);

    // Banner.
    void ShowBanner(const std::string& placementID, bool isCollapsible, BannerSize size, BannerPosition position);
    void HideBanner();
    bool IsBannerOn() const;
    // App-open ads.
    void LoadOpenAd(const std::string& placementID);
    void ShowOpenAd(const std::string& placementID, Callback onAdClosed);
    void SetShowAdOnResume(bool value) { openAdSetting.ShowAdResume = value; }
    bool IsShowingOpenAd() const;
    bool CanShowOpenAd(const std::string& placementID) const;
    // Interstitials.
    void LoadInterstitial(const std::string& placementID);
    void ShowInterstitial(const std::string& placementID, Callback onAdClosed);
    bool CanShowInterstitialAd(const std::string& placementID) const;
    bool HasEnoughTimePassedSinceLastInter() const;
    void ResetTimeBetweenInterTimeCountDown();
    bool IsShowingInterstitial() const;
    // Rewarded ads (not blocked by removed ads).
    void LoadReward(const std::string& placementID);
    void ShowReward(const std::string& placementID, BoolCallback rewardCallback);
    bool CanShowRewardedAd(const std::string& placementID) const;
    bool IsShowingRewarded() const;
    // Consent and diagnostics.
    void ShowConsentForm(BoolCallback onShownSuccess);
    bool IsUserInGDPRGeography() const;
    void ResetConsentFormValue();
    void OpenDebuggerMenu();

    bool CanConnectToInternet() const;
    bool CanShowAds() const { return !isAdRemoved; }
    bool CanShowAdWithPlacementID(const std::string& placementID) const;
    void SetRemoveAd(bool removeAd);

    // The ad loading state: overlay up, banner down and game time paused (as the settings say),
    // undone on close. Opens and closes are not counted: a close restores the scale saved by the
    // first open since the last close.
    void ToggleLoading(bool isOpen);
    // The game's time scale; while the loading state holds the game paused, the scale it
    // resumes at when the state closes.
    void SetGameTimeScale(float scale);
    platform::Image* GetBannerBackGroundImage();
    // Shows the panel sized to a banner of `size` pixels plus the border at `position`, or
    // hides it.
    void ToggleBannerBackGround(bool isOn, platform::Vector2 size, BannerPosition position);

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    // Whether a placement may be used by the remote placement rules.
    static bool PlacementAllowed(const std::string& placementID);
    // The manager when the layer is initialised and has one.
    AbstractNetworkAdsManager* Ready() const;
    platform::Routine InitializeRoutine(BoolCallback onInitializeCompleted);
    platform::Routine SplashRoutine();
    platform::Routine SplashOpenAdRoutine();
    platform::Routine SplashInterstitialRoutine();
    platform::Routine PreloadAdsRoutine();

    static platform::Ref<VarkoAdsManager> instance;
    SettingData generalSetting;
    RemoteConfigSettingData remoteConfigSetting;
    SplashOpenSetting splashOpenSetting;
    BannerSettingData bannerSetting;
    OpenAdSettingData openAdSetting;
    InterstitialSettingData interstitialSetting;
    RewardedSettingData rewardedSetting;
    bool isAdRemoved = false;
    float currentTimeScale = 1;
    bool _timeHeld = false; // the loading state has paused the game
    platform::Ref<platform::GameObject> loadingObject;
    bool _isBannerOpen = false;
    bool _isPreloadAdsInitialized = false;
    platform::Ref<AbstractNetworkAdsManager> activeAdsManager;
    bool isInitialized = false;
    bool isInitializeProgressStarted = false;
    std::optional<Settings::AdsNetworkSetting> adsSetting;
    bool _adsSettingLoaded = false;
};

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
