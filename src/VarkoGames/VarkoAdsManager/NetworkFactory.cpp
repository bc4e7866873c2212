/*
 * Answers which network manager to use and which ad unit serves a format or placement, reading the
 * settings asset of VarkoAdsManager on each call. Lookups go through the units in asset order. A
 * missing asset or match gives an empty string, an empty list or a null manager, so callers must
 * check the result.
 */
#include "VarkoGames/VarkoAdsManager/NetworkFactory.h"

#include "VarkoGames/VarkoAdsManager/MaxAdsManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "platform/core/Debug.h"

namespace VarkoGames::VarkoAdsManager::API {

using Settings::AdsNetworkSetting;

namespace {

const AdsNetworkSetting* Asset() { return VarkoAdsManager::Instance()->AdsSetting(); }

// The first unit of the type wins; later ones of the same type are not reached.
std::string FirstOfType(AdFormat type) {
    if (const AdsNetworkSetting* s = Asset())
        for (const auto& unit : s->AdsFormatIDs)
            if (unit.AdType == type) return unit.AndroidAdID;
    return {};
}

} // namespace

AbstractNetworkAdsManager* NetworkFactory::GetSelectedNetworkAdsManager() {
    const AdsNetworkSetting* s = Asset();
    // May create the manager object, since Instance() makes one when none is alive. A missing
    // asset and another network both end in the error below.
    if (s && s->SelectedNework == AdsNetwork::AppLovinMAX) return MaxAdsManager::Instance();
    platform::Debug::LogError("CANT GET SELECTED NETWORK, CHECK PREDEFINED SYMBOL AND MAKE SURE TO INSTALL ALL SDK");
    return nullptr;
}

AbstractNetworkAdsManager* NetworkFactory::GetNetworkAdsManager(AdsNetwork network) {
    // Goes by the argument alone and does not look at the network selected in the settings.
    if (network == AdsNetwork::AppLovinMAX) return MaxAdsManager::Instance();
    platform::Debug::Log("CANT GET SELECTED NETWORK, CHECK PREDEFINED SYMBOL AND MAKE SURE TO INSTALL ALL SDK");
    return nullptr;
}

// If a placement is listed under several units, the first unit in the asset is used.
std::string NetworkFactory::GetNetWorkAdID(const std::string& placementID) {
    if (const AdsNetworkSetting* s = Asset())
        for (const auto& unit : s->AdsFormatIDs)
            for (const auto& placement : unit.AdsPlacementIDs)
                if (placement.PlacementID == placementID) return unit.AndroidAdID;
    return {};
}

std::string NetworkFactory::GetOpenAdID() { return FirstOfType(AdFormat::OpenAd); }
std::string NetworkFactory::GetInterstitialID() { return FirstOfType(AdFormat::Interstitial); }

// Unlike the single lookups, this collects the rewarded units in asset order and keeps repeated
// ids.
std::vector<std::string> NetworkFactory::GetRewardedAdIDs() {
    std::vector<std::string> ids;
    if (const AdsNetworkSetting* s = Asset())
        for (const auto& unit : s->AdsFormatIDs)
            if (unit.AdType == AdFormat::Rewarded) ids.push_back(unit.AndroidAdID);
    return ids;
}

} // namespace VarkoGames::VarkoAdsManager::API
