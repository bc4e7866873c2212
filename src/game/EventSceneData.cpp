/*
 * Builds a scene's event data, deriving its tracking name once, at construction.
 */
#include "game/EventSceneData.h"

#include "game/TrackingData.h"

// The lookup reads the member, since the parameter is already moved from; SceneName must therefore
// be declared before SceneTrackingName.
EventSceneData::EventSceneData(std::string sceneName)
    : SceneName(std::move(sceneName)), SceneTrackingName(TrackingData::GetSceneTrackingName(SceneName)) {}
