// Tracking names: the event name of each TrackingConst, and which screens are timed under which
// tracking name (base screens "Main" and "GamePlay"; others are not timed). Main thread only.
#pragma once

#include "game/tracking/TrackingConst.h"

#include <map>
#include <string>

class TrackingData {
public:
    static const std::map<TrackingConst, std::string>& data();
    static const std::string& Value(TrackingConst kind);

    // Scene name (as the screen reports it) to tracking name; callers may add screens.
    static std::map<std::string, std::string>& SceneTrackingNames();
    // The mapped tracking name, or the scene name itself when unmapped.
    static std::string GetSceneTrackingName(const std::string& sceneName);
    // "end_screen_<tracking name>" for a mapped scene; for an unmapped one a warning and "" (none).
    static std::string GetSceneEndEventName(const std::string& sceneName);
};
