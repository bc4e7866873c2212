/*
 * Turns the fetched remote configuration into the values the ad code reads: four tuning values and
 * a map of placement rules. The fetch callback reads each tuning value with its own default, so
 * one unreadable key does not stop the others, and then hands the rule text to a parser that
 * checks the whole document before it touches the map. The Check methods answer from that map
 * alone. All of this state is static and shared by every caller.
 */
#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"

#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/JsonMapper.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <vector>

using Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper;

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(AdsRemoteConfigManager);

namespace {

// The constant exists only for its initialiser, which hands the reset to the engine during static
// initialisation. Static members outlive a run, so without it one run's values and rules would
// carry into the next.
[[maybe_unused]] const bool RESET_EACH_RUN =
    platform::Engine::OnRunStart(&AdsRemoteConfigManager::ResetRunState);

const VarkoAdsManager::RemoteConfigSettingData& Keys() { return VarkoAdsManager::Instance()->RemoteConfigSetting(); }

// A remote value that cannot be read as asked keeps the default, with a line naming the key.
template <class Read>
auto ReadOr(const std::string& key, decltype(std::declval<Read>()()) fallback, Read read) {
    // Only exceptions derived from std::exception are turned into the fallback; anything else
    // thrown by the read passes through to the caller.
    try {
        return read();
    } catch (const std::exception& e) {
        platform::Debug::LogError("RemoteConfigAdsPlacement: " + key + " unreadable (" + e.what() + "); using " +
                                  platform::Json(fallback).dump());
        return fallback;
    }
}

// The load time-out as its whole text says it, before any narrowing: a value outside
// 0..MAX_AD_LOAD_TIME_OUT seconds, or not an integer, would let one remote value hold every win
// for as long as it says (the wait runs in real time with the game paused).
std::int32_t ReadAdTimeOut(const std::string& key, std::int32_t fallback) {
    // Read as text so that the range check sees the number as written. If the read throws, the
    // text is empty, which the check below refuses, so the fallback is used and a second line is
    // logged.
    const std::string text = ReadOr(key, std::string(), [&] {
        return FirebaseRemoteConfigHelper::GetString(key, std::to_string(fallback));
    });
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // The parse must consume the whole text: "12" gives 12, while "12.5" and "12s" stop early and
    // " 12" fails at the space. "4294967303" fits in 64 bits and is refused by the range, where
    // narrowing to 32 bits first could have made it 7.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (!text.empty() && error == std::errc() && stop == end && value >= 0 &&
        value <= AdsRemoteConfigManager::MAX_AD_LOAD_TIME_OUT)
        return static_cast<std::int32_t>(value);
    platform::Debug::LogError("RemoteConfigAdsPlacement: " + key + " '" + text +
                              "' is not a whole number of 0 to " +
                              std::to_string(AdsRemoteConfigManager::MAX_AD_LOAD_TIME_OUT) +
                              " seconds; using " + std::to_string(fallback));
    return fallback;
}

} // namespace

// These literals repeat the initialisers in the header, so a changed default has to be changed in
// both places.
void AdsRemoteConfigManager::ResetRunState() {
    AD_LOAD_TIME_OUT = 7;
    TIME_BETWEEN_INTER_SEC = 20;
    SESSION_BEFORE_FIRST_OPENAD = 2;
    IS_USING_COLLAPSIBLE = true;
    isFirebaseFetched = false;
    configData.clear();
}

void AdsRemoteConfigManager::OnRemoteConfigFetched(platform::Object*, bool isSucess) {
    platform::Debug::Log(std::string("Firebase RMCF success ") + (isSucess ? "True" : "False"));
    // Records the outcome only; the reads below run after a failed fetch as well.
    isFirebaseFetched = isSucess;
    const auto& k = Keys();
    AD_LOAD_TIME_OUT = ReadAdTimeOut(k.ad_time_out_key, k.AD_LOAD_TIME_OUT);
    // The default is passed twice: to the helper as its own default, and to ReadOr for a read that
    // throws.
    TIME_BETWEEN_INTER_SEC = ReadOr(k.time_between_inter_sec_key, k.TIME_BETWEEN_INTER_SEC, [&] {
        return FirebaseRemoteConfigHelper::GetInt(k.time_between_inter_sec_key, k.TIME_BETWEEN_INTER_SEC);
    });
    SESSION_BEFORE_FIRST_OPENAD = ReadOr(k.session_before_first_openAd_key, k.SESSION_BEFORE_FIRST_OPENAD, [&] {
        return FirebaseRemoteConfigHelper::GetInt(k.session_before_first_openAd_key, k.SESSION_BEFORE_FIRST_OPENAD);
    });
    IS_USING_COLLAPSIBLE = ReadOr(k.is_using_collapsible_key, k.IS_USING_COLLAPSIBLE, [&] {
        return FirebaseRemoteConfigHelper::GetBool(k.is_using_collapsible_key, k.IS_USING_COLLAPSIBLE);
    });
    SetupAdsPlacementRemoteConfig();
}

void AdsRemoteConfigManager::SetupAdsPlacementRemoteConfig() {
    const std::string& key = Keys().ads_Placement_Config_Key;
    // A failed read gives an empty string, which the overload refuses, so the rules already in
    // force stay.
    std::string value = ReadOr(key, std::string(), [&] { return FirebaseRemoteConfigHelper::GetString(key, ""); });
    SetupAdsPlacementRemoteConfig(value);
}

// Each refusal returns before configData is cleared. A bad rule in any member refuses the whole
// document, even if a later member would have replaced that list. An empty object or an empty last
// list is valid and leaves no rules, so every placement may show.
void AdsRemoteConfigManager::SetupAdsPlacementRemoteConfig(const std::string& json) {
    if (json.empty()) {
        platform::Debug::LogError("RemoteConfigAdsPlacement: ads_placement_config is null");
        return;
    }
    // The whole document is read before anything changes: a malformed one keeps the old rules.
    platform::Json doc;
    if (std::string why; !platform::ParseJson(json, doc, why)) {
        platform::Debug::LogError("RemoteConfigAdsPlacement: not valid JSON (" + why + ")");
        return;
    }
    if (!doc.is_object()) {
        platform::Debug::LogError("RemoteConfigAdsPlacement: expected an object of rule lists");
        return;
    }
    std::vector<RemoteConfigAdData> kept;
    for (auto member = doc.begin(); member != doc.end(); ++member) {
        if (!member->is_array()) {
            platform::Debug::LogError("RemoteConfigAdsPlacement: " + member.key() + ": expected a list of rules");
            return;
        }
        std::vector<RemoteConfigAdData> rules;
        for (std::size_t i = 0; i < member->size(); ++i) {
            const auto& item = (*member)[i];
            RemoteConfigAdData rule;
            std::string error;
            if (!item.is_object() || !platform::JsonMapper::FromJsonValue(item, rule, &error)) {
                platform::Debug::LogError("RemoteConfigAdsPlacement: " + member.key() + "[" + std::to_string(i) +
                                          "]: " + (item.is_object() ? error : "expected a rule object"));
                return;
            }
            rules.push_back(std::move(rule));
        }
        // Later members replace earlier ones.
        kept = std::move(rules);
    }
    // From here the old rules are gone; the checks above have already accepted every rule in the
    // document.
    configData.clear();
    for (auto& rule : kept) {
        // Rules are keyed by the number as decimal text, because callers look them up by string:
        // placement 301 is found as "301" but not as "0301".
        std::string id = std::to_string(rule.placementID);
        // With placements 301, 302, 301, 303 in that order, the map ends with the first 301 and
        // 302; the second 301 stops the loop, so 303 never gets in.
        if (configData.count(id)) {
            // The rules before the repeated one stay in force.
            platform::Debug::LogError("RemoteConfigAdsPlacement: placement " + id +
                                      " has two rules; the rules after the first of them are ignored");
            return;
        }
        configData.emplace(std::move(id), std::move(rule));
    }
}

bool AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(const std::string* placementID) {
    if (!placementID) return true;
    // With a single rule for 301 whose show is false, "301" is refused and "302" is allowed.
    auto it = configData.find(*placementID);
    return it == configData.end() || it->second.show;
}

bool AdsRemoteConfigManager::CheckCanGetPlacementIDDataFromRemoteConfig(const std::string& placementID) {
    return !placementID.empty() && configData.count(placementID) > 0;
}

// Copies the tuning values from the settings without asking Firebase. The placement rules and the
// fetched flag stay as they are.
void AdsRemoteConfigManager::SetDefaultValuesWithOutFirebase() {
    const auto& k = Keys();
    AD_LOAD_TIME_OUT = k.AD_LOAD_TIME_OUT;
    TIME_BETWEEN_INTER_SEC = k.TIME_BETWEEN_INTER_SEC;
    SESSION_BEFORE_FIRST_OPENAD = k.SESSION_BEFORE_FIRST_OPENAD;
    IS_USING_COLLAPSIBLE = k.IS_USING_COLLAPSIBLE;
}

} // namespace VarkoGames::VarkoAdsManager::API
