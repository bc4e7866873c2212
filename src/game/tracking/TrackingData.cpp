/*
 * Answers name lookups from two function-local tables, a fixed one for event kinds and a
 * changeable one for screens. The end event name is built from the screen table, not from the
 * end_screen entries of the fixed one.
 */
#include "game/tracking/TrackingData.h"

#include "platform/core/Debug.h"

const std::map<TrackingConst, std::string>& TrackingData::data() {
    static const std::map<TrackingConst, std::string> names{
        {TrackingConst::paid_ad_interstitial, "paid_ad_interstitial"},
        {TrackingConst::paid_ad_native, "paid_ad_native"},
        {TrackingConst::paid_ad_banner, "paid_ad_banner"},
        {TrackingConst::paid_ad_open_ads, "paid_ad_open_ads"},
        {TrackingConst::paid_ad_rewarded, "paid_ad_rewarded"},
        {TrackingConst::end_screen_X, "end_screen_{0}"},
        {TrackingConst::end_screen_Main, "end_screen_1"},
        {TrackingConst::end_screen_Home, "end_screen_2"},
        {TrackingConst::end_screen_Gameplay, "end_screen_3"},
        {TrackingConst::end_screen_Shop, "end_screen_4"},
        {TrackingConst::end_screen_Skin, "end_screen_5"},
        {TrackingConst::in_background, "in_background"},
    };
    return names;
}

// Both results are references to statics, so callers may keep them. The end_screen_X pattern comes
// back with its "{0}" unfilled.
const std::string& TrackingData::Value(TrackingConst kind) {
    static const std::string none;
    auto it = data().find(kind);
    return it == data().end() ? none : it->second;
}

std::map<std::string, std::string>& TrackingData::SceneTrackingNames() {
    // The game's two base screens, as the end-of-screen names ("end_screen_1", "end_screen_3") expect.
    static std::map<std::string, std::string> names{{"Main", "1"}, {"GamePlay", "3"}};
    return names;
}

std::string TrackingData::GetSceneTrackingName(const std::string& sceneName) {
    auto& names = SceneTrackingNames();
    auto it = names.find(sceneName);
    return it == names.end() ? sceneName : it->second;
}

// "GamePlay" maps to "3" and gives "end_screen_3"; the match is case-sensitive, so "Gameplay"
// gives the warning. Misses are not stored, so a screen added later is found on the next call.
std::string TrackingData::GetSceneEndEventName(const std::string& sceneName) {
    auto& names = SceneTrackingNames();
    auto it = names.find(sceneName);
    if (it == names.end()) {
        platform::Debug::LogWarning("No matching end screen event for scene " + sceneName);
        return {};
    }
    return "end_screen_" + it->second;
}
