/*
 * Drives one banner through the mediation SDK and keeps the panel behind it matched to the
 * banner's size. Loading replaces the SDK's banner, showing measures it and marks it as on screen,
 * and from then on the per-frame update compares the screen with the one last measured. SDK events
 * are translated into calls on the base controller, with errors and revenue written to the record
 * first.
 */
#include "VarkoGames/VarkoAdsManager/MaxBanner.h"

#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/render/Screen.h"

#include <cstdio>

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(MaxBanner);

using platform::sdk::BannerAnchor;
using platform::sdk::MediationAdFormat;
using platform::sdk::MediationEventKind;

BannerAnchor MaxBanner::ToAnchor(BannerPosition position) {
    switch (position) {
    case BannerPosition::Bottom: return BannerAnchor::BottomCenter;
    case BannerPosition::BottomLeft: return BannerAnchor::BottomLeft;
    case BannerPosition::BottomRight: return BannerAnchor::BottomRight;
    case BannerPosition::TopLeft: return BannerAnchor::TopLeft;
    case BannerPosition::TopRight: return BannerAnchor::TopRight;
    // The SDK call is given no centre anchor here, so a Center banner ends up at the top.
    default: return BannerAnchor::TopCenter; // Top, Center and anything else
    }
}

void MaxBanner::LoadNetworkBanner() {
    // A reload takes the banner off screen, so Update must not place a panel for it until it is
    // shown again.
    _onScreen = false;
    AbstractBanner::LoadNetworkBanner();
    auto sdk = platform::sdk::Sdk::GetMediation();
    const std::string& unit = bannerAdData.AdData.AdID;
    // The old banner goes before the new one is created under the same unit id, so the new
    // position applies.
    sdk->DestroyBanner(unit);
    sdk->CreateBanner(unit, ToAnchor(bannerAdData.BannerPosition));
    // Only adaptive or not reaches the SDK; the collapsible flag does not.
    sdk->SetBannerExtraParameter(unit, "adaptive_banner", bannerAdData.BannerSize == BannerSize::Adaptive ? "True" : "False");
    // The handler is attached on the first load only; attaching on each reload would handle every
    // event several times. The same flag is what CanShowBanner reports, so no show is allowed
    // before a first load.
    if (!isInitialized) {
        isInitialized = true;
        MaxAdEvents::Attach(MediationAdFormat::Banner, this, &MaxBanner::HandleEvent);
    }
}

void MaxBanner::MeasureShownBanner() {
    auto sdk = platform::sdk::Sdk::GetMediation();
    float density = sdk->ScreenDensity();
    // A density of 0 would divide by zero, so it counts as 1. At density 3, a layout of 960 by 150
    // is stored as 320 by 50.
    if (density == 0) density = 1;
    const platform::sdk::BannerLayout layout = sdk->GetBannerLayout(bannerAdData.AdData.AdID);
    bannerAdData.BannerSizeInPixels = {layout.width / density, layout.height / density};
    _measuredWidth = platform::Screen::Width();
    _measuredHeight = platform::Screen::Height();
    _measuredSafeArea = platform::Screen::SafeArea();
}

bool MaxBanner::ScreenChangedSinceMeasure() const {
    return _measuredWidth != platform::Screen::Width() || _measuredHeight != platform::Screen::Height() ||
           _measuredSafeArea != platform::Screen::SafeArea();
}

void MaxBanner::ShowNetworkBanner() {
    // Measured on every show, so that Update compares against the screen of this show and not of
    // an earlier one.
    MeasureShownBanner();
    platform::sdk::Sdk::GetMediation()->ShowBanner(bannerAdData.AdData.AdID);
    _onScreen = true;
    AbstractBanner::ShowNetworkBanner();
}

void MaxBanner::HideNetworkBanner() {
    // Without this, turning the screen while the banner is hidden would bring its panel back.
    _onScreen = false;
    AbstractBanner::HideNetworkBanner();
    platform::sdk::Sdk::GetMediation()->HideBanner(bannerAdData.AdData.AdID);
}

void MaxBanner::Update() {
    // Measuring also stores the current screen, so the panel is placed once per change and not on
    // every frame.
    if (_onScreen && _bannerLoaded && ScreenChangedSinceMeasure()) {
        MeasureShownBanner();
        VarkoAdsManager::Instance()->ToggleBannerBackGround(true, bannerAdData.BannerSizeInPixels,
                                                            bannerAdData.BannerPosition);
    }
    // Returns on nearly every frame; per-frame work has to go above this line.
    if (!platform::Input::GetKeyDown(platform::KeyCode::B)) return;
    platform::Debug::Log("Get Banner Size");
    const platform::sdk::BannerLayout layout = platform::sdk::Sdk::GetMediation()->GetBannerLayout(bannerAdData.AdData.AdID);
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", layout.width, layout.height);
    platform::Debug::Log(text);
}

void MaxBanner::HandleEvent(const platform::sdk::MediationEvent& e) {
    AdData& ad = bannerAdData.AdData;
    switch (e.Kind) {
    case MediationEventKind::Loaded: OnBannerAdLoaded(); break;
    case MediationEventKind::LoadFailed:
        MaxAdEvents::RecordError(ad, e.Error);
        OnBannerAdLoadedFail();
        break;
    case MediationEventKind::Clicked: OnAdClicked(); break;
    case MediationEventKind::RevenuePaid:
        // Loaded records no revenue for banners, so the paid report overwrites the load figure
        // too.
        MaxAdEvents::RecordPaid(ad, e.Info, true);
        OnAdPaid();
        break;
    case MediationEventKind::Expanded: OnAdOpened(); break;
    case MediationEventKind::Collapsed: OnAdClosed(); break;
    default: break;
    }
}

} // namespace VarkoGames::VarkoAdsManager::API
