#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cstdio>

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(VarkoAdsManager);

platform::Ref<VarkoAdsManager> VarkoAdsManager::instance;

VarkoAdsManager* VarkoAdsManager::Instance() {
    if (VarkoAdsManager* live = instance.Get()) return live;
    if (platform::GameObject* prefab = platform::Resources::Load(RESOURCE_PATH)) {
        if (platform::GameObject* go = platform::Instantiate(prefab))
            if (VarkoAdsManager* made = go->GetComponent<VarkoAdsManager>(); made && instance.Get() == made) return made;
    }
    // Callers never check: a facade with default settings keeps them working.
    platform::Debug::LogError(std::string("VarkoAdsManager template '") + RESOURCE_PATH +
                              "' is missing; using default advertising settings.");
    platform::GameObject::Create("VarkoAdsManager")->AddComponent<VarkoAdsManager>();
    return instance.Get();
}

bool VarkoAdsManager::HasInstance() { return static_cast<bool>(instance); }

void VarkoAdsManager::Awake() {
    if (!instance) {
        instance = this;
        GetTransform()->SetParent(nullptr);
        platform::DontDestroyOnLoad(GetGameObject());
    } else if (instance.Get() != this) {
        platform::Destroy(GetGameObject());
    }
    if (platform::Image* panel = GetBannerBackGroundImage()) panel->GetGameObject()->SetActive(false);
}

void VarkoAdsManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

platform::Image* VarkoAdsManager::BannerSettingData::BannerBackGroundImage(platform::Transform* owner) {
    if (platform::Image* image = bannerBackGroundImage.Get()) return image;
    platform::GameObject* prefab = platform::Resources::Load(BANNER_BACKGROUND_PATH);
    if (!prefab) return nullptr;
    platform::GameObject* go = platform::Instantiate(prefab, owner);
    bannerBackGroundImage = go ? go->GetComponentInChildren<platform::Image>(true) : nullptr;
    return bannerBackGroundImage.Get();
}

platform::Image* VarkoAdsManager::GetBannerBackGroundImage() { return bannerSetting.BannerBackGroundImage(GetTransform()); }

bool VarkoAdsManager::PlacementAllowed(const std::string&) const { return true; }

// ---- requests: the gates of each one; nothing past them serves ads in this build ---------------

void VarkoAdsManager::ShowBanner(const std::string& placementID, bool, BannerSize, BannerPosition) {
    if (!isInitialized || isAdRemoved || !PlacementAllowed(placementID)) return;
}

void VarkoAdsManager::HideBanner() {}

bool VarkoAdsManager::IsBannerOn() const { return false; }

void VarkoAdsManager::LoadOpenAd(const std::string& placementID) {
    if (!isInitialized || isAdRemoved || !PlacementAllowed(placementID)) return;
}

void VarkoAdsManager::ShowOpenAd(const std::string&, Callback onAdClosed) {
    if (onAdClosed) onAdClosed();
}

bool VarkoAdsManager::IsShowingOpenAd() const { return false; }
bool VarkoAdsManager::CanShowOpenAd(const std::string&) const { return false; }

void VarkoAdsManager::LoadInterstitial(const std::string& placementID) {
    if (!isInitialized || isAdRemoved || !PlacementAllowed(placementID)) return;
}

void VarkoAdsManager::ShowInterstitial(const std::string&, Callback onAdClosed) {
    if (onAdClosed) onAdClosed();
}

bool VarkoAdsManager::CanShowInterstitialAd(const std::string&) const { return false; }
bool VarkoAdsManager::HasEnoughTimePassedSinceLastInter() const { return false; }
void VarkoAdsManager::ResetTimeBetweenInterTimeCountDown() {}
bool VarkoAdsManager::IsShowingInterstitial() const { return false; }

void VarkoAdsManager::LoadReward(const std::string&) {}

void VarkoAdsManager::ShowReward(const std::string&, BoolCallback rewardCallback) {
    if (rewardCallback) rewardCallback(false);
}

bool VarkoAdsManager::CanShowRewardedAd(const std::string&) const { return false; }
bool VarkoAdsManager::IsShowingRewarded() const { return false; }

void VarkoAdsManager::ShowConsentForm(BoolCallback) {}
bool VarkoAdsManager::IsUserInGDPRGeography() const { return false; }
void VarkoAdsManager::ResetConsentFormValue() {}
void VarkoAdsManager::OpenDebuggerMenu() {}

// ---- plain queries and commands ----------------------------------------------------------------

bool VarkoAdsManager::CanConnectToInternet() const {
    return platform::Application::InternetReachability() != platform::NetworkReachability::NotReachable;
}

bool VarkoAdsManager::CanShowAdWithPlacementID(const std::string& placementID) const {
    return !isAdRemoved && PlacementAllowed(placementID);
}

void VarkoAdsManager::SetRemoveAd(bool removeAd) {
    platform::Debug::Log(std::string("SET REMOVE AD:") + (removeAd ? "True" : "False"));
    isAdRemoved = removeAd;
    platform::PlayerPrefs::SetInt(PREF_REMOVE_AD, removeAd ? 1 : 0);
    if (removeAd) HideBanner();
}

void VarkoAdsManager::ToggleLoading(bool isOpen) {
    if (isOpen) {
        _isBannerOpen = IsBannerOn();
        currentTimeScale = platform::Time::TimeScale();
        if (generalSetting.ToggleLoadingWhenShowAd) {
            if (platform::GameObject* overlay = loadingObject.Get()) overlay->SetActive(true);
            if (_isBannerOpen) HideBanner();
            VarkoAdsManagerCallbacks::Common::OnToggleLoading.Invoke(true);
        }
        if (generalSetting.PauseTimeWhenShowAd) platform::Time::SetTimeScale(0);
        return;
    }
    if (generalSetting.ToggleLoadingWhenShowAd) {
        if (platform::GameObject* overlay = loadingObject.Get()) overlay->SetActive(false);
        // An empty placement shows the banner already loaded again.
        if (_isBannerOpen) ShowBanner({}, false, BannerSize::Adaptive, BannerPosition::Bottom);
        VarkoAdsManagerCallbacks::Common::OnToggleLoading.Invoke(false);
    }
    if (generalSetting.PauseTimeWhenShowAd) platform::Time::SetTimeScale(currentTimeScale);
}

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
    const float w = size.x + bannerSetting.BannerBorderSize.x;
    const float h = size.y + bannerSetting.BannerBorderSize.y;
    auto* rect = dynamic_cast<platform::RectTransform*>(panel->GetTransform());
    image->SetColor(bannerSetting.BackGroundColor);
    char text[96];
    std::snprintf(text, sizeof text, "SET BANNER BACKGROUND (%.2f, %.2f)", size.x, size.y);
    platform::Debug::Log(text);

    const int W = platform::Screen::Width();
    const float H = static_cast<float>(platform::Screen::Height());
    const float halfW = static_cast<float>(W / 2);
    float x = 0, y = 0;
    switch (position) {
    case BannerPosition::Bottom: x = halfW; y = h / 2; break;
    case BannerPosition::Top: x = halfW; y = H - h / 2; break;
    case BannerPosition::BottomLeft: x = w / 2; y = h / 2; break;
    case BannerPosition::BottomRight: x = W - w / 2; y = h / 2; break;
    case BannerPosition::TopLeft: x = w / 2; y = H - h / 2; break;
    case BannerPosition::TopRight: x = W - w / 2; y = H - h / 2; break;
    default:
        panel->SetActive(false);
        return;
    }
    if (!rect) return;
    // The panel hangs from the bottom-left corner of its canvas, in that canvas's units.
    float scale = 1;
    if (platform::Canvas* canvas = image->GetCanvas()) scale = canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({w / scale, h / scale});
    rect->SetAnchoredPosition({x / scale, y / scale});
    rect->SetLocalPosition({rect->LocalPosition().x, rect->LocalPosition().y, 0});
}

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
