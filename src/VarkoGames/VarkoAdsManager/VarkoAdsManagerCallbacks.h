// The advertising event hub: one multicast list per ad event, raised by the format controllers
// with their record, listened to by the ad tracking and the game. Static; main thread only
// (controllers post SDK-thread events through the dispatcher first).
#pragma once

#include "VarkoGames/VarkoAdsManager/AdData.h"

#include "platform/core/Event.h"

namespace VarkoGames::VarkoAdsManager::API {

struct VarkoAdsManagerCallbacks {
    using AdEvent = platform::Event<const AdData&>;

    struct Banner {
        static inline AdEvent OnBannerLoadedEvent;
        static inline AdEvent OnBannerLoadedFailedEvent;
        static inline AdEvent OnBannerDisplayedEvent;
        static inline AdEvent OnBannerFailedToDisplayEvent; // declared; no banner path raises it
        static inline AdEvent OnBannerClickedEvent;
        static inline AdEvent OnBannerPaidEvent;
        static inline AdEvent OnBannerClosedEvent;
    };
    struct OpenAd {
        static inline AdEvent OnOpenAdLoadedEvent;
        static inline AdEvent OnOpenAdLoadedFailedEvent;
        static inline AdEvent OnOpenAdDisplayedEvent;
        static inline AdEvent OnOpenAdFailedToDisplayEvent;
        static inline AdEvent OnOpenAdClickedEvent;
        static inline AdEvent OnOpenAdPaidEvent;
        static inline AdEvent OnOpenAdClosedEvent;
    };
    struct Interstitial {
        static inline AdEvent OnInterstitialLoadedEvent;
        static inline AdEvent OnInterstitialLoadedFailedEvent;
        static inline AdEvent OnInterstitialDisplayedEvent;
        static inline AdEvent OnInterstitialFailedToDisplayEvent;
        static inline AdEvent OnInterstitialClickedEvent;
        static inline AdEvent OnInterstitialPaidEvent;
        static inline AdEvent OnInterstitialClosedEvent;
    };
    struct Rewarded {
        static inline AdEvent OnRewardedLoadedEvent;
        static inline AdEvent OnRewardedLoadedFailedEvent;
        static inline AdEvent OnRewardedDisplayedEvent;
        static inline AdEvent OnRewardedFailedToDisplayEvent;
        static inline AdEvent OnRewardedClickedEvent;
        static inline AdEvent OnRewardedPaidEvent;
        static inline AdEvent OnRewardedClosedEvent;
        static inline AdEvent OnRewardedCompleteEvent;
    };
    struct Common {
        // True when the ad loading overlay opens, false when it closes.
        static inline platform::Event<bool> OnToggleLoading;
    };
};

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
