// The advertising values of the remote configuration: per-placement on/off rules from the JSON
// under "ads_placement_config_2" and four tuning values, with built-in defaults until the one
// fetch callback of the run reads them. Static; main thread only.
//
// Rule JSON: an object whose members each hold an array of rules; only the last member counts.
//   {"v1": [...], "v2": [{"placementID": 301, "show": false, "priority": [5], "timeBetweenShow": 0}]}
#pragma once

#include "VarkoGames/VarkoAdsManager/RemoteConfigAdData.h"

#include "platform/core/Component.h"

#include <cstdint>
#include <map>
#include <string>

namespace VarkoGames::VarkoAdsManager::API {

class AdsRemoteConfigManager : public platform::Component {
public:
    static inline std::int32_t AD_LOAD_TIME_OUT = 7;            // seconds a show waits for a loading ad
    // The largest remote time-out taken; a remote value above it (or below 0, or not a whole
    // number) keeps the default, with a line naming it.
    static constexpr std::int32_t MAX_AD_LOAD_TIME_OUT = 15;
    static inline std::int32_t TIME_BETWEEN_INTER_SEC = 20;     // seconds of game time between interstitials
    static inline std::int32_t SESSION_BEFORE_FIRST_OPENAD = 2; // first session that may show a splash ad
    static inline bool IS_USING_COLLAPSIBLE = true;             // false: every banner is non-collapsible

    // The fetch callback: reads the tuning values whatever `isSucess` says (cache or defaults
    // without a fetch), then rebuilds the rules.
    static void OnRemoteConfigFetched(platform::Object* sender, bool isSucess);
    // Allowed when the id is null (`placementID` absent), has no rule, or its rule shows.
    static bool CheckCanShowAdFromRemoteConfig(const std::string* placementID);
    static bool CheckCanShowAdFromRemoteConfig(const std::string& placementID) {
        return CheckCanShowAdFromRemoteConfig(&placementID);
    }
    static bool CheckCanGetPlacementIDDataFromRemoteConfig(const std::string& placementID);
    static void SetDefaultValuesWithOutFirebase();
    static bool IsFirebaseFeteched() { return isFirebaseFetched; }

    // The rules from a rule document (step by step as the fetch callback does it); exposed for
    // the rules' own tests.
    static void SetupAdsPlacementRemoteConfig(const std::string& json);
    static const std::map<std::string, RemoteConfigAdData>& ConfigData() { return configData; }
    // A new run starts with the built-in values and no rules.
    static void ResetRunState();

private:
    static void SetupAdsPlacementRemoteConfig();

    static inline bool isFirebaseFetched = false;
    static inline std::map<std::string, RemoteConfigAdData> configData;
};

} // namespace VarkoGames::VarkoAdsManager::API
