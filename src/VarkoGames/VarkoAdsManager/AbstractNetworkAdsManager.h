// Base of the per-network manager: the format controllers it drives (set on its template) and
// the operations the facade forwards to them. A missing controller answers as one with no ad
// ever ready: show requests call back at once (rewarded with false), queries are false, loads
// do nothing. Main thread only, except InitCompleted, which an SDK thread may set.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractBanner.h"
#include "VarkoGames/VarkoAdsManager/AbstractInterstitial.h"
#include "VarkoGames/VarkoAdsManager/AbstractOpenAd.h"
#include "VarkoGames/VarkoAdsManager/AbstractPolicyFlow.h"
#include "VarkoGames/VarkoAdsManager/AbstractRewarded.h"
#include "VarkoGames/VarkoAdsManager/AbstractRewardedInterstitial.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractNetworkAdsManager : public platform::Component {
public:
    // The controllers; the manager does not own them (they sit on its template).
    struct ComponentData {
        platform::Ref<AbstractPolicyFlow> privacyFlow;
        platform::Ref<AbstractBanner> bannerAd;
        platform::Ref<AbstractOpenAd> openAd;
        platform::Ref<AbstractInterstitial> interstitialAd;
        platform::Ref<AbstractRewarded> rewardedAd;
        platform::Ref<AbstractRewardedInterstitial> rewardedInterstitialAd; // never called

        template <class V>
        void Fields(V& v) {
            v("privacyFlow", privacyFlow);
            v("bannerAd", bannerAd);
            v("openAd", openAd);
            v("interstitialAd", interstitialAd);
            v("rewardedAd", rewardedAd);
            v("rewardedInterstitialAd", rewardedInterstitialAd);
        }
    };

    ComponentData adComponents;

    // Set once the network SDK reports that it is up; never cleared. Any thread.
    bool InitCompleted() const { return _initCompleted->load(std::memory_order_acquire); }
    bool IsInitialized() const { return InitCompleted(); }

    virtual void Initialize() = 0;       // start the network SDK
    virtual void OpenDebuggerMenu() = 0; // the network's own diagnostic screen

    void ShowConsentForm(std::function<void(bool)> onShown);
    bool IsUserInGDPRGeography();
    void ResetConsentFormValue();

    void ShowBanner(const std::string& placementID, bool isCollapsible, BannerSize size, BannerPosition position);
    void HideBanner();
    bool IsBannerOn() const;

    void PreloadOpenAd();
    void LoadOpenAd(const std::string& placementID);
    void ShowOpenAd(const std::string& placementID, std::function<void()> onAdClosed);
    bool IsOpenAdAvailable(const std::string& placementID); // the placement is not used
    bool IsShowingOpenAd() const;

    void PreloadInterstitial();
    void LoadInterstitial(const std::string& placementID);
    void ShowInterstitial(const std::string& placementID, std::function<void()> onAdClosed);
    bool CanShowInterstitial(const std::string& placementID);
    bool HasEnoughTimePassedSinceLastInter() const;
    void ResetTimeBetweenInterCountDown();
    bool IsShowingInterstitial() const;

    void PreloadRewardedAd();
    void LoadRewarded(const std::string& placementID);
    void ShowRewarded(const std::string& placementID, std::function<void(bool)> rewardCallback);
    bool CanShowRewardedAd(const std::string& placementID);
    bool IsShowingRewarded() const;

    void OnInitializeCompleted() { _initCompleted->store(true, std::memory_order_release); }

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    // Shared with SDK handlers, which may run after this component is gone.
    std::shared_ptr<std::atomic<bool>> _initCompleted = std::make_shared<std::atomic<bool>>(false);
};

} // namespace VarkoGames::VarkoAdsManager::API
