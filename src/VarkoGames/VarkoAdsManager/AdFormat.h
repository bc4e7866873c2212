// Kinds of advertisement a record, an ad unit or a preload entry stands for. Stored as integers.
#pragma once

namespace VarkoGames::VarkoAdsManager::API {

enum class AdFormat {
    Banner = 0,
    CollasibleBanner = 1, // declared only; tracking counts it as a banner
    OpenAd = 2,
    Native = 3,
    Interstitial = 4,
    Rewarded = 5,
    InterstitialReward = 6,
    InterstitialSplash = 7,
};

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
