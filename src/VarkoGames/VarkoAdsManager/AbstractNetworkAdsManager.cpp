/*
 * Passes consent, banner, open ad, interstitial and rewarded calls to the controller of that
 * format and keeps no ad state of its own. Each method fetches its controller from adComponents
 * when called and tests it before use, so no pointer is held between calls. Methods with a
 * callback move it into the controller and return on the spot, which keeps the fallback answer
 * after them from running as well.
 */
#include "VarkoGames/VarkoAdsManager/AbstractNetworkAdsManager.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace VarkoGames::VarkoAdsManager::API {

void AbstractNetworkAdsManager::ShowConsentForm(std::function<void(bool)> onShown) {
    if (AbstractPolicyFlow* flow = adComponents.privacyFlow.Get()) return flow->ShowConsentForm(std::move(onShown));
    // No flow means no form was shown, hence false. The test is needed because calling an empty
    // std::function throws.
    if (onShown) onShown(false);
}

bool AbstractNetworkAdsManager::IsUserInGDPRGeography() {
    AbstractPolicyFlow* flow = adComponents.privacyFlow.Get();
    // False can mean either outside the region or no policy flow set; the caller cannot tell the
    // two apart.
    return flow && flow->IsUserInGDPRGeography();
}

void AbstractNetworkAdsManager::ResetConsentFormValue() {
    if (AbstractPolicyFlow* flow = adComponents.privacyFlow.Get()) flow->ResetForm();
}

void AbstractNetworkAdsManager::ShowBanner(const std::string& placementID, bool isCollapsible, BannerSize size,
                                           BannerPosition position) {
    if (AbstractBanner* banner = adComponents.bannerAd.Get()) banner->ShowBanner(placementID, isCollapsible, size, position);
}

void AbstractNetworkAdsManager::HideBanner() {
    if (AbstractBanner* banner = adComponents.bannerAd.Get()) banner->HideBanner();
}

bool AbstractNetworkAdsManager::IsBannerOn() const {
    const AbstractBanner* banner = adComponents.bannerAd.Get();
    // In AbstractBanner this is the wish, not the visibility: it is true from the show request on,
    // even while the banner is still loading.
    return banner && banner->IsBannerOn();
}

void AbstractNetworkAdsManager::PreloadOpenAd() {
    if (AbstractOpenAd* ad = adComponents.openAd.Get()) ad->PreloadOpenAd();
}

void AbstractNetworkAdsManager::LoadOpenAd(const std::string& placementID) {
    if (AbstractOpenAd* ad = adComponents.openAd.Get()) ad->LoadOpenAd(placementID);
}

void AbstractNetworkAdsManager::ShowOpenAd(const std::string& placementID, std::function<void()> onAdClosed) {
    if (AbstractOpenAd* ad = adComponents.openAd.Get()) return ad->ShowOpenAd(placementID, std::move(onAdClosed));
    // The callback is moved only on the branch that returns, so it is still intact here.
    if (onAdClosed) onAdClosed();
}

bool AbstractNetworkAdsManager::IsOpenAdAvailable(const std::string&) {
    AbstractOpenAd* ad = adComponents.openAd.Get();
    return ad && ad->IsOpenAdReadyToShow();
}

bool AbstractNetworkAdsManager::IsShowingOpenAd() const {
    const AbstractOpenAd* ad = adComponents.openAd.Get();
    return ad && ad->IsShowingOpenAd();
}

void AbstractNetworkAdsManager::PreloadInterstitial() {
    // This discards the current interstitial record, apart from a callback still waiting in it.
    if (AbstractInterstitial* ad = adComponents.interstitialAd.Get()) ad->PreloadInterstitial();
}

void AbstractNetworkAdsManager::LoadInterstitial(const std::string& placementID) {
    if (AbstractInterstitial* ad = adComponents.interstitialAd.Get()) ad->LoadInterstitial(placementID);
}

void AbstractNetworkAdsManager::ShowInterstitial(const std::string& placementID, std::function<void()> onAdClosed) {
    if (AbstractInterstitial* ad = adComponents.interstitialAd.Get())
        return ad->ShowInterstitial(placementID, std::move(onAdClosed));
    if (onAdClosed) onAdClosed();
}

// Tells only whether an ad is ready; the time gap is not checked. Shortly after an interstitial
// this can be true while HasEnoughTimePassedSinceLastInter is false, and ShowInterstitial would
// then answer without an ad. Not const, because the readiness check may write a unit into a record
// that has none.
bool AbstractNetworkAdsManager::CanShowInterstitial(const std::string& placementID) {
    AbstractInterstitial* ad = adComponents.interstitialAd.Get();
    return ad && ad->IsInterstitialReadyToShow(placementID);
}

bool AbstractNetworkAdsManager::HasEnoughTimePassedSinceLastInter() const {
    const AbstractInterstitial* ad = adComponents.interstitialAd.Get();
    return ad && ad->HasEnoughTimePassedSinceLastInter();
}

void AbstractNetworkAdsManager::ResetTimeBetweenInterCountDown() {
    // Despite the name this starts a full new gap: the count goes to zero and has to climb to the
    // limit again.
    if (AbstractInterstitial* ad = adComponents.interstitialAd.Get()) ad->ResetTimeBetweenInterCountDown();
}

bool AbstractNetworkAdsManager::IsShowingInterstitial() const {
    const AbstractInterstitial* ad = adComponents.interstitialAd.Get();
    return ad && ad->IsShowingInter();
}

void AbstractNetworkAdsManager::PreloadRewardedAd() {
    if (AbstractRewarded* ad = adComponents.rewardedAd.Get()) ad->PreloadRewardedAds();
}

void AbstractNetworkAdsManager::LoadRewarded(const std::string& placementID) {
    if (AbstractRewarded* ad = adComponents.rewardedAd.Get()) ad->LoadReward(placementID);
}

void AbstractNetworkAdsManager::ShowRewarded(const std::string& placementID, std::function<void(bool)> rewardCallback) {
    if (AbstractRewarded* ad = adComponents.rewardedAd.Get())
        return ad->ShowRewarded(placementID, std::move(rewardCallback));
    // False tells the caller that no reward was earned.
    if (rewardCallback) rewardCallback(false);
}

bool AbstractNetworkAdsManager::CanShowRewardedAd(const std::string& placementID) {
    AbstractRewarded* ad = adComponents.rewardedAd.Get();
    return ad && ad->IsRewardedReadyToShow(placementID);
}

bool AbstractNetworkAdsManager::IsShowingRewarded() const {
    const AbstractRewarded* ad = adComponents.rewardedAd.Get();
    return ad && ad->IsShowingRewarded();
}

// The single references are listed in ComponentData::Fields; a controller added there but left out
// of that list would not be visited.
void AbstractNetworkAdsManager::VisitFields(platform::FieldVisitor& v) { v("adComponents", adComponents); }

} // namespace VarkoGames::VarkoAdsManager::API
