/*
 * Holds the single persistent advertising facade: it starts the ad layer, runs an optional splash
 * ad, preloads formats and passes the game's requests to the selected network manager.
 * InitializeRoutine fixes the order: remote rules, tracking, network manager, the isInitialized
 * flag, splash ad, the game's callback, preloading. Requests reach the manager through Ready(),
 * which yields null until that flag is set; showing an ad also needs the remote rule to allow its
 * placement. A refused full-screen show answers its callback at once, so the game never waits for
 * an ad that will not come. ToggleLoading and SetGameTimeScale share the time scale held during an
 * ad.
 */
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "VarkoGames/VarkoAdsManager/AbstractNetworkAdsManager.h"
#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"
#include "VarkoGames/VarkoAdsManager/NetworkFactory.h"
#include "VarkoGames/VarkoAdsManager/RealDeadline.h"
#include "VarkoGames/VarkoAdsManager/ThreadDispatcher.h"
#include "VarkoGames/VarkoAdsManager/Tracking/HandleVarkoAdsManagerTrackingEvent.h"

#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cstdio>
#include <memory>

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(VarkoAdsManager);

namespace {

// Takes the events as a pack of references because their signatures differ: OnToggleLoading
// carries a bool, the tracking events an AdData. References make Clear act on the hub itself.
template <class... Events>
void ClearAll(Events&... events) {
    (events.Clear(), ...);
}

// The hub is static: a new run starts with no listeners (the tracking attaches again when the
// facade initialises).
[[maybe_unused]] const bool RESET_EACH_RUN = platform::Engine::OnRunStart([] {
    using C = VarkoAdsManagerCallbacks;
    // A new hub event has to be added to this list, or its listeners survive into the next run and
    // are joined there by a second set.
    ClearAll(C::Banner::OnBannerLoadedEvent, C::Banner::OnBannerLoadedFailedEvent,
             C::Banner::OnBannerDisplayedEvent, C::Banner::OnBannerFailedToDisplayEvent,
             C::Banner::OnBannerClickedEvent, C::Banner::OnBannerPaidEvent, C::Banner::OnBannerClosedEvent,
             C::OpenAd::OnOpenAdLoadedEvent, C::OpenAd::OnOpenAdLoadedFailedEvent,
             C::OpenAd::OnOpenAdDisplayedEvent, C::OpenAd::OnOpenAdFailedToDisplayEvent,
             C::OpenAd::OnOpenAdClickedEvent, C::OpenAd::OnOpenAdPaidEvent, C::OpenAd::OnOpenAdClosedEvent,
             C::Interstitial::OnInterstitialLoadedEvent, C::Interstitial::OnInterstitialLoadedFailedEvent,
             C::Interstitial::OnInterstitialDisplayedEvent,
             C::Interstitial::OnInterstitialFailedToDisplayEvent, C::Interstitial::OnInterstitialClickedEvent,
             C::Interstitial::OnInterstitialPaidEvent, C::Interstitial::OnInterstitialClosedEvent,
             C::Rewarded::OnRewardedLoadedEvent, C::Rewarded::OnRewardedLoadedFailedEvent,
             C::Rewarded::OnRewardedDisplayedEvent, C::Rewarded::OnRewardedFailedToDisplayEvent,
             C::Rewarded::OnRewardedClickedEvent, C::Rewarded::OnRewardedPaidEvent,
             C::Rewarded::OnRewardedClosedEvent, C::Rewarded::OnRewardedCompleteEvent,
             C::Common::OnToggleLoading);
});

} // namespace

platform::Ref<VarkoAdsManager> VarkoAdsManager::instance;

// Tries the live facade, then the template, then a bare object. Nothing here assigns `instance`:
// each path relies on Awake having claimed it while the object was being made.
VarkoAdsManager* VarkoAdsManager::Instance() {
    if (VarkoAdsManager* live = instance.Get()) return live;
    if (platform::GameObject* prefab = platform::Resources::Load(RESOURCE_PATH)) {
        // The template counts only if it carries this component and its Awake became the
        // registered instance; otherwise the fallback below takes over.
        if (platform::GameObject* go = platform::Instantiate(prefab))
            if (VarkoAdsManager* made = go->GetComponent<VarkoAdsManager>(); made && instance.Get() == made) return made;
    }
    // Callers never check: a facade with default settings keeps them working.
    platform::Debug::LogError(std::string("VarkoAdsManager template '") + RESOURCE_PATH +
                              "' is missing; using default advertising settings.");
    platform::GameObject* go = platform::GameObject::Create("VarkoAdsManager");
    go->AddComponent<VarkoAdsManager>();
    // The template carries the dispatcher that brings the SDK's callbacks to the main thread;
    // without one an ad's close never arrives and the game waits for it for good.
    if (!go->GetComponent<ThreadDispatcher>()) go->AddComponent<ThreadDispatcher>();
    return instance.Get();
}

// Unlike Instance(), this creates nothing, so it can be asked without bringing a facade to life.
bool VarkoAdsManager::HasInstance() { return static_cast<bool>(instance); }

void VarkoAdsManager::Awake() {
    if (!instance) {
        // The first facade to wake becomes the instance. It is detached from its parent before it
        // is made persistent, so that no parent in a scene can take it down.
        instance = this;
        GetTransform()->SetParent(nullptr);
        platform::DontDestroyOnLoad(GetGameObject());
    } else if (instance.Get() != this) {
        // A second facade removes its whole object, with any other components on it, and the first
        // one stays in charge.
        platform::Destroy(GetGameObject());
    }
    // Looking up the panel may create it from its prefab, so it is hidden here until
    // ToggleBannerBackGround asks for it.
    if (platform::Image* panel = GetBannerBackGroundImage()) panel->GetGameObject()->SetActive(false);
}

// Only the registered facade clears the reference; the end of a duplicate must leave the live one
// reachable.
void VarkoAdsManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

// Creates the panel on first use, under the given owner, and returns the cached image afterwards.
// The result is null when the prefab is missing, so callers have to check it.
platform::Image* VarkoAdsManager::BannerSettingData::BannerBackGroundImage(platform::Transform* owner) {
    if (platform::Image* image = bannerBackGroundImage.Get()) return image;
    platform::GameObject* prefab = platform::Resources::Load(BANNER_BACKGROUND_PATH);
    if (!prefab) return nullptr;
    platform::GameObject* go = platform::Instantiate(prefab, owner);
    bannerBackGroundImage = go ? go->GetComponentInChildren<platform::Image>(true) : nullptr;
    return bannerBackGroundImage.Get();
}

platform::Image* VarkoAdsManager::GetBannerBackGroundImage() { return bannerSetting.BannerBackGroundImage(GetTransform()); }

bool VarkoAdsManager::PlacementAllowed(const std::string& placementID) {
    return AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(placementID);
}

// The flag is set before loading, so a missing asset is tried and logged once and later calls just
// return null. The pointer leads into this component's own member and must not be kept beyond its
// life.
const Settings::AdsNetworkSetting* VarkoAdsManager::AdsSetting() {
    if (!_adsSettingLoaded) {
        _adsSettingLoaded = true;
        adsSetting = Settings::AdsNetworkSetting::Load();
        if (!adsSetting) platform::Debug::LogError(std::string("CANT LOAD CONFIF AT PATH: ") + Settings::AdsNetworkSetting::RESOURCE_PATH);
    }
    return adsSetting ? &*adsSetting : nullptr;
}

AbstractNetworkAdsManager* VarkoAdsManager::ActiveAdsManager() const { return activeAdsManager.Get(); }

// The gate for requests. It opens when start-up ends, even if the SDK timed out, so a non-null
// result does not promise that the manager's InitCompleted() is true.
AbstractNetworkAdsManager* VarkoAdsManager::Ready() const { return isInitialized ? activeAdsManager.Get() : nullptr; }

// ---- initialisation ----------------------------------------------------------------------------

void VarkoAdsManager::Initialize(BoolCallback OnInitializeCompleted) {
    // The flag is raised before the routine starts, so a repeated call cannot start a second one.
    // Only the callback of the first call is kept and answered.
    if (isInitializeProgressStarted) return;
    isInitializeProgressStarted = true;
    StartRoutine(InitializeRoutine(std::move(OnInitializeCompleted)));
}

// Waits count real time, so a paused game does not hold the start-up.
platform::Routine VarkoAdsManager::InitializeRoutine(BoolCallback onInitializeCompleted) {
    // The overlay is optional. It is created as a child of the facade, to live as long as it does,
    // and stays inactive until ToggleLoading shows it.
    if (platform::GameObject* prefab = generalSetting.LoadingUIPrefab.Get()) {
        loadingObject = platform::Instantiate(prefab, GetTransform());
        if (platform::GameObject* overlay = loadingObject.Get()) overlay->SetActive(false);
    }
    // Counted before SplashRoutine reads the number, so the session now running is included in its
    // comparison.
    platform::PlayerPrefs::IncrementInt(PREF_SESSION_COUNT);
    isAdRemoved = platform::PlayerPrefs::GetInt(PREF_REMOVE_AD, 0) == 1;

    Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        &AdsRemoteConfigManager::OnRemoteConfigFetched);
    // Real seconds, not polls: a poll lasts a frame at least.
    const RealDeadline fetchDeadline(generalSetting.FirebaseTimeout);
    // Ends at the fetch or at the deadline, whichever comes first; a late fetch does not hold up
    // start-up. Step shortens the last wait: with 0.004 s left it waits 0.004 s, not 0.01 s.
    while (!fetchDeadline.Passed() && !AdsRemoteConfigManager::IsFirebaseFeteched())
        co_await platform::WaitForSecondsRealtime(fetchDeadline.Step(0.01));

    // Attached before the manager is initialised, so that the first load results already find
    // their listeners.
    if (generalSetting.UseDefaultTracking) Tracking::HandleVarkoAdsManagerTrackingEvent::Initialize();

    activeAdsManager = NetworkFactory::GetSelectedNetworkAdsManager();
    if (AbstractNetworkAdsManager* manager = activeAdsManager.Get()) {
        manager->Initialize();
        // This deadline starts only after the fetch wait, so the two add up: time-outs of 3 s and
        // 5 s can hold start-up for about 8 s.
        const RealDeadline sdkDeadline(generalSetting.AdInitializeTimeout);
        while (!sdkDeadline.Passed() && !manager->InitCompleted())
            co_await platform::WaitForSecondsRealtime(sdkDeadline.Step(0.01));
    } else {
        // Nothing can serve ads: the game is still called back, and every request keeps being
        // answered as before initialisation.
        platform::Debug::LogError("No advertising network manager: ads are off for this run");
    }
    // Has to come before the splash routine, whose load and show calls go through Ready() and
    // would all be refused otherwise.
    isInitialized = true;

    // The game is called back only after the splash ad has closed or been skipped.
    co_await SplashRoutine();

    platform::Debug::Log("Finish Show Splash Open");
    // The argument is true here even without a manager or after an SDK time-out: it says that
    // start-up has ended, not that ads can be served.
    if (onInitializeCompleted) onInitializeCompleted(isInitialized);

    if (!_isPreloadAdsInitialized) {
        _isPreloadAdsInitialized = true;
        StartRoutine(PreloadAdsRoutine());
    }
}

// Picks at most one splash ad. With both placements empty the first check passes, but neither
// branch at the end runs.
platform::Routine VarkoAdsManager::SplashRoutine() {
    const std::string& inter = splashOpenSetting.SplashInterAdPlacementID;
    const std::string& open = splashOpenSetting.AppOpenAdPlacementID;
    // A splash ad needs exactly one of the two placements.
    if (isAdRemoved || (!inter.empty() && !open.empty())) co_return;
    const int session = platform::PlayerPrefs::GetInt(PREF_SESSION_COUNT, 0);
    platform::Debug::Log("Current Session Is " + std::to_string(session));
    // With a threshold of 2, session 1 shows no splash ad and session 2 is the first that may.
    if (session < AdsRemoteConfigManager::SESSION_BEFORE_FIRST_OPENAD) co_return;
    // The splash interstitial needs an explicit rule; the app-open ad runs unless one forbids it.
    if (!inter.empty() && AdsRemoteConfigManager::CheckCanGetPlacementIDDataFromRemoteConfig(inter) &&
        PlacementAllowed(inter)) {
        co_await SplashInterstitialRoutine();
    } else if (!open.empty() && PlacementAllowed(open)) {
        co_await SplashOpenAdRoutine();
    }
}

platform::Routine VarkoAdsManager::SplashOpenAdRoutine() {
    // Both reload switches are off while the splash ad loads and shows, and get their former
    // values back at the end. Nothing returns in between; an early exit added here would have to
    // restore them too.
    const bool reloadAfterShow = openAdSetting.ReloadAfterShow;
    const bool reloadIfLoadedFail = openAdSetting.ReloadIfLoadedFail;
    openAdSetting.ReloadAfterShow = false;
    openAdSetting.ReloadIfLoadedFail = false;
    // A copy, so the placement stays the same across the waits even if the setting changes.
    const std::string placement = splashOpenSetting.AppOpenAdPlacementID;

    const RealDeadline deadline(splashOpenSetting.SplashOpenTimeout);
    LoadOpenAd(placement);
    // Readiness is asked first, so an ad that is already there costs no wait. If the load was
    // refused or failed, the loop simply runs to the deadline.
    while (!CanShowOpenAd(placement) && !deadline.Passed())
        co_await platform::WaitForSecondsRealtime(deadline.Step(0.1));
    // Asked once more after the loop, so an ad that became ready during the last step is still
    // shown.
    const bool ready = CanShowOpenAd(placement);
    platform::Debug::Log(std::string("FINISH OPENAD LOAD TIMEOUT, RESULT IS ") + (ready ? "True" : "False"));
    if (ready) {
        // The flag is shared with the callback, which may outlive this routine; a plain local
        // would be gone if the ad closed after the routine was destroyed. The wait on it has no
        // deadline and ends only through the callback.
        auto closed = std::make_shared<bool>(false);
        ShowOpenAd(placement, [closed] { *closed = true; });
        while (!*closed) co_await platform::WaitForSecondsRealtime(0.02);
    }
    openAdSetting.ReloadAfterShow = reloadAfterShow;
    openAdSetting.ReloadIfLoadedFail = reloadIfLoadedFail;
}

// The interstitial counterpart of SplashOpenAdRoutine, with the same load, wait, show and restore
// steps. It switches the interstitial's own reload settings, so the app-open ones stay untouched.
platform::Routine VarkoAdsManager::SplashInterstitialRoutine() {
    const bool reloadAfterShow = interstitialSetting.ReloadAfterShow;
    const bool reloadIfLoadedFail = interstitialSetting.ReloadIfLoadedFail;
    interstitialSetting.ReloadAfterShow = false;
    interstitialSetting.ReloadIfLoadedFail = false;
    const std::string placement = splashOpenSetting.SplashInterAdPlacementID;

    const RealDeadline deadline(splashOpenSetting.SplashOpenTimeout);
    LoadInterstitial(placement);
    while (!CanShowInterstitialAd(placement) && !deadline.Passed())
        co_await platform::WaitForSecondsRealtime(deadline.Step(0.1));
    const bool ready = CanShowInterstitialAd(placement);
    platform::Debug::Log(std::string("FINISH SLASH INTERSTITIAL LOAD TIMEOUT, RESULT IS ") + (ready ? "True" : "False"));
    if (ready) {
        // A refused show runs the callback inside the call, in which case the flag is already true
        // and the loop below does not wait at all.
        auto closed = std::make_shared<bool>(false);
        ShowInterstitial(placement, [closed] { *closed = true; });
        // Game time: the interstitial's loading state pauses it until the ad comes on screen.
        while (!*closed) co_await platform::WaitForSeconds(0.02f);
    }
    interstitialSetting.ReloadAfterShow = reloadAfterShow;
    interstitialSetting.ReloadIfLoadedFail = reloadIfLoadedFail;
}

// Loads the configured formats one after another in list order, each getting a chance to become
// ready before the next begins.
platform::Routine VarkoAdsManager::PreloadAdsRoutine() {
    platform::Debug::Log("Start PreLoad Ads");
    AbstractNetworkAdsManager* manager = activeAdsManager.Get();
    if (!manager) co_return;
    // Iterates over a copy, because the routine suspends inside the loop and a change to the
    // settings list would invalidate its iterators.
    for (AdFormat format : std::vector<AdFormat>(generalSetting.PreloadAds)) {
        std::function<bool()> ready;
        if (format == AdFormat::OpenAd && !isAdRemoved) {
            platform::Debug::Log("Preload Open Ad");
            manager->PreloadOpenAd();
            ready = [this] { return CanShowOpenAd({}); };
        } else if (format == AdFormat::Interstitial && !isAdRemoved) {
            platform::Debug::Log("Preload Interstitial Ad");
            manager->PreloadInterstitial();
            ready = [this] { return CanShowInterstitialAd({}); };
        } else if (format == AdFormat::Rewarded) {
            platform::Debug::Log("Preload Reward Ad");
            manager->PreloadRewardedAd();
            ready = [this] { return CanShowRewardedAd({}); };
        } else {
            // Formats without a preload, and interstitial or app-open ads once ads are removed,
            // are passed over without using any waiting time.
            continue;
        }
        // Every format has its own 5 seconds, and one that is not ready by then does not stop the
        // rest: three formats that never load take about 15 seconds.
        const RealDeadline allowance(5);
        while (!ready() && !allowance.Passed()) {
            co_await platform::WaitForSecondsRealtime(allowance.Step(0.1));
            // The manager may have been destroyed during the wait; `manager` is a raw pointer and
            // would then dangle at the next preload call.
            if (!activeAdsManager) co_return;
        }
    }
}

// ---- requests: each one's gates, then the network manager --------------------------------------

void VarkoAdsManager::ShowBanner(const std::string& placementID, bool isCollapsible, BannerSize size, BannerPosition position) {
    AbstractNetworkAdsManager* m = Ready();
    if (!m || isAdRemoved || !PlacementAllowed(placementID)) return;
    // A collapsible banner needs both the caller's wish and the remote switch; with the switch off
    // the request still shows an ordinary banner.
    m->ShowBanner(placementID, isCollapsible && AdsRemoteConfigManager::IS_USING_COLLAPSIBLE, size, position);
}

// Checks neither the remove-ads flag nor a placement rule, so SetRemoveAd can hide the banner
// after the flag is already set.
void VarkoAdsManager::HideBanner() {
    if (AbstractNetworkAdsManager* m = Ready()) m->HideBanner();
}

// Asks the manager directly instead of through Ready(), so the answer is also valid while start-up
// is still running.
bool VarkoAdsManager::IsBannerOn() const {
    const AbstractNetworkAdsManager* m = activeAdsManager.Get();
    return m && m->IsBannerOn();
}

void VarkoAdsManager::LoadOpenAd(const std::string& placementID) {
    AbstractNetworkAdsManager* m = Ready();
    // A refused load is silent. Callers learn the outcome by polling CanShowOpenAd, which needs a
    // deadline such as the one in the splash routine.
    if (!m || isAdRemoved || !PlacementAllowed(placementID)) return;
    m->LoadOpenAd(placementID);
}

void VarkoAdsManager::ShowOpenAd(const std::string& placementID, Callback onAdClosed) {
    AbstractNetworkAdsManager* m = Ready();
    if (!m || isAdRemoved || !PlacementAllowed(placementID)) {
        // The refusal is answered before this method returns, so a caller must be ready for its
        // callback to run inside the call.
        if (onAdClosed) onAdClosed();
        return;
    }
    m->ShowOpenAd(placementID, std::move(onAdClosed));
}

bool VarkoAdsManager::IsShowingOpenAd() const {
    const AbstractNetworkAdsManager* m = Ready();
    return m && m->IsShowingOpenAd();
}

// Tells whether the manager has an ad available. The remove-ads flag and the remote rule are not
// part of the answer, so ShowOpenAd may still refuse.
bool VarkoAdsManager::CanShowOpenAd(const std::string& placementID) const {
    AbstractNetworkAdsManager* m = Ready();
    return m && m->IsOpenAdAvailable(placementID);
}

void VarkoAdsManager::LoadInterstitial(const std::string& placementID) {
    AbstractNetworkAdsManager* m = Ready();
    if (!m || isAdRemoved || !PlacementAllowed(placementID)) return;
    m->LoadInterstitial(placementID);
}

// As with ShowOpenAd, a refused request counts as closed at once, and an accepted one hands the
// callback over to the manager.
void VarkoAdsManager::ShowInterstitial(const std::string& placementID, Callback onAdClosed) {
    AbstractNetworkAdsManager* m = Ready();
    if (!m || isAdRemoved || !PlacementAllowed(placementID)) {
        if (onAdClosed) onAdClosed();
        return;
    }
    m->ShowInterstitial(placementID, std::move(onAdClosed));
}

bool VarkoAdsManager::CanShowInterstitialAd(const std::string& placementID) const {
    AbstractNetworkAdsManager* m = Ready();
    return m && m->CanShowInterstitial(placementID);
}

// False without a ready manager, the same answer as while the interval is still running.
bool VarkoAdsManager::HasEnoughTimePassedSinceLastInter() const {
    const AbstractNetworkAdsManager* m = Ready();
    return m && m->HasEnoughTimePassedSinceLastInter();
}

void VarkoAdsManager::ResetTimeBetweenInterTimeCountDown() {
    if (AbstractNetworkAdsManager* m = activeAdsManager.Get()) m->ResetTimeBetweenInterCountDown();
}

bool VarkoAdsManager::IsShowingInterstitial() const {
    const AbstractNetworkAdsManager* m = Ready();
    return m && m->IsShowingInterstitial();
}

// Loading is not held back by the remote rule or by removed ads; the rule is applied when
// ShowReward is called.
void VarkoAdsManager::LoadReward(const std::string& placementID) {
    if (AbstractNetworkAdsManager* m = Ready()) m->LoadRewarded(placementID);
}

void VarkoAdsManager::ShowReward(const std::string& placementID, BoolCallback rewardCallback) {
    // Removed ads do not block rewarded ads: the player asks for them.
    AbstractNetworkAdsManager* m = Ready();
    if (!m || !PlacementAllowed(placementID)) {
        // A refusal is reported as false, meaning no reward, and synchronously.
        if (rewardCallback) rewardCallback(false);
        return;
    }
    m->ShowRewarded(placementID, std::move(rewardCallback));
}

bool VarkoAdsManager::CanShowRewardedAd(const std::string& placementID) const {
    AbstractNetworkAdsManager* m = Ready();
    return m && m->CanShowRewardedAd(placementID);
}

bool VarkoAdsManager::IsShowingRewarded() const {
    const AbstractNetworkAdsManager* m = activeAdsManager.Get();
    return m && m->IsShowingRewarded();
}

void VarkoAdsManager::ShowConsentForm(BoolCallback onShownSuccess) {
    if (AbstractNetworkAdsManager* m = Ready()) m->ShowConsentForm(std::move(onShownSuccess));
}

bool VarkoAdsManager::IsUserInGDPRGeography() const {
    AbstractNetworkAdsManager* m = Ready();
    return m && m->IsUserInGDPRGeography();
}

void VarkoAdsManager::ResetConsentFormValue() {
    if (AbstractNetworkAdsManager* m = Ready()) m->ResetConsentFormValue();
}

void VarkoAdsManager::OpenDebuggerMenu() {
    if (AbstractNetworkAdsManager* m = Ready()) m->OpenDebuggerMenu();
}

// ---- plain queries and commands ----------------------------------------------------------------

bool VarkoAdsManager::CanConnectToInternet() const {
    return platform::Application::InternetReachability() != platform::NetworkReachability::NotReachable;
}

// Covers permission only: the purchase flag and the remote rule. Whether an ad is loaded is
// answered by the CanShow methods of the formats.
bool VarkoAdsManager::CanShowAdWithPlacementID(const std::string& placementID) const {
    return !isAdRemoved && PlacementAllowed(placementID);
}

void VarkoAdsManager::SetRemoveAd(bool removeAd) {
    platform::Debug::Log(std::string("SET REMOVE AD:") + (removeAd ? "True" : "False"));
    // From here on the facade refuses new banner, app-open and interstitial requests. Setting the
    // flag back to false lifts the refusal but does not bring a hidden banner back.
    isAdRemoved = removeAd;
    // Stored as 1 or 0, the form InitializeRoutine compares with 1 at the next start.
    platform::PlayerPrefs::SetInt(PREF_REMOVE_AD, removeAd ? 1 : 0);
    if (removeAd) HideBanner();
}

// Brackets a full-screen ad: opening may show the overlay, hide the banner and stop game time, and
// closing undoes these under the same settings.
void VarkoAdsManager::ToggleLoading(bool isOpen) {
    if (isOpen) {
        // Read before the banner is hidden below, because the close uses it to decide whether to
        // show the banner again.
        _isBannerOpen = IsBannerOn();
        // A second open while paused keeps the scale of the first: the close must not restore 0.
        if (!_timeHeld) currentTimeScale = platform::Time::TimeScale();
        if (generalSetting.ToggleLoadingWhenShowAd) {
            if (platform::GameObject* overlay = loadingObject.Get()) overlay->SetActive(true);
            if (_isBannerOpen) HideBanner();
            VarkoAdsManagerCallbacks::Common::OnToggleLoading.Invoke(true);
        }
        if (generalSetting.PauseTimeWhenShowAd) {
            platform::Time::SetTimeScale(0);
            // Set only when time is really stopped, so with pausing switched off SetGameTimeScale
            // keeps writing straight to the engine.
            _timeHeld = true;
        }
        return;
    }
    if (generalSetting.ToggleLoadingWhenShowAd) {
        if (platform::GameObject* overlay = loadingObject.Get()) overlay->SetActive(false);
        // An empty placement shows the banner already loaded again.
        if (_isBannerOpen) ShowBanner({}, false, BannerSize::Adaptive, BannerPosition::Bottom);
        VarkoAdsManagerCallbacks::Common::OnToggleLoading.Invoke(false);
    }
    // Restores the scale saved at the open or one set since: opened at 1, then
    // SetGameTimeScale(0.5) during the ad, gives 0.5 here.
    if (generalSetting.PauseTimeWhenShowAd) platform::Time::SetTimeScale(currentTimeScale);
    _timeHeld = false;
}

// While an ad holds time at 0, the new scale is only remembered and takes effect at the close;
// writing it through would set the game running behind the ad.
void VarkoAdsManager::SetGameTimeScale(float scale) {
    if (_timeHeld)
        currentTimeScale = scale;
    else
        platform::Time::SetTimeScale(scale);
}

// Sizes and places the panel behind the banner. The geometry is worked out in screen pixels around
// the panel's centre and converted to canvas units at the end.
void VarkoAdsManager::ToggleBannerBackGround(bool isOn, platform::Vector2 size, BannerPosition position) {
    if (!bannerSetting.ShowBannerBackGround) return;
    platform::Image* image = GetBannerBackGroundImage();
    if (!image) return;
    platform::GameObject* panel = image->GetGameObject();
    if (!isOn) {
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    // The border is added once per axis and shared by both sides: a 320 x 50 banner with a border
    // of 10 x 10 gives a 330 x 60 panel.
    const float w = size.x + bannerSetting.BannerBorderSize.x;
    const float h = size.y + bannerSetting.BannerBorderSize.y;
    // Null when the panel has a plain transform; the check before the layout then leaves it shown
    // and coloured but not moved.
    auto* rect = dynamic_cast<platform::RectTransform*>(panel->GetTransform());
    image->SetColor(bannerSetting.BackGroundColor);
    char text[96];
    std::snprintf(text, sizeof text, "SET BANNER BACKGROUND (%.2f, %.2f)", size.x, size.y);
    platform::Debug::Log(text);

    const int W = platform::Screen::Width();
    const float halfW = static_cast<float>(W / 2);
    // The banner stands inside the safe area (clear of a phone's home bar), so its panel does.
    const platform::Rect safe = platform::Screen::SafeArea();
    // Centre heights for the two edges: with the safe area starting at 34 and a panel 60 high, the
    // bottom centre is at 64. Only the vertical position follows the safe area; x uses the full
    // screen width.
    const float bottom = safe.yMin() + h / 2, top = safe.yMax() - h / 2;
    float x = 0, y = 0;
    switch (position) {
    case BannerPosition::Bottom:
        x = halfW;
        y = bottom;
        break;
    case BannerPosition::Top:
        x = halfW;
        y = top;
        break;
    case BannerPosition::BottomLeft:
        x = w / 2;
        y = bottom;
        break;
    case BannerPosition::BottomRight:
        // Half a panel width in from the right edge: on a screen 1080 wide, a panel of 330 is
        // centred at 915.
        x = W - w / 2;
        y = bottom;
        break;
    case BannerPosition::TopLeft:
        x = w / 2;
        y = top;
        break;
    case BannerPosition::TopRight:
        x = W - w / 2;
        y = top;
        break;
    default:
        // An unknown position has no coordinates, so the panel activated above is hidden again.
        panel->SetActive(false);
        return;
    }
    if (!rect) return;
    // The panel hangs from the bottom-left corner of its canvas, in that canvas's units.
    float scale = 1;
    // A scale of zero or less, or no canvas, counts as 1, which keeps the divisions below valid.
    if (platform::Canvas* canvas = image->GetCanvas()) scale = canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    // With both anchors on one corner the size delta is the panel's full size, and the centred
    // pivot makes the anchored position its centre. At scale 2, a 330 x 60 panel centred at height
    // 64 becomes 165 x 30 at height 32.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({w / scale, h / scale});
    rect->SetAnchoredPosition({x / scale, y / scale});
    // Puts the panel back to depth 0 and keeps the x and y that the anchored position has just
    // produced.
    rect->SetLocalPosition({rect->LocalPosition().x, rect->LocalPosition().y, 0});
}

// The strings are the keys by which the visitor knows each settings block, so they must stay the
// same even if a member is renamed.
void VarkoAdsManager::VisitFields(platform::FieldVisitor& v) {
    v("generalSetting", generalSetting);
    v("remoteConfigSetting", remoteConfigSetting);
    v("splashOpenSetting", splashOpenSetting);
    v("bannerSetting", bannerSetting);
    v("openAdSetting", openAdSetting);
    v("interstitialSetting", interstitialSetting);
    v("rewardedSetting", rewardedSetting);
}

} // namespace VarkoGames::VarkoAdsManager::API
