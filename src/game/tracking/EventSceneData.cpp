/*
 * Builds a scene record whose tracking name is looked up from its scene name.
 */
#include "game/tracking/EventSceneData.h"

#include "game/tracking/TrackingData.h"

// The lookup reads the member, already initialised because it is declared first; the parameter has
// been moved from.
EventSceneData::EventSceneData(std::string sceneName)
    : SceneName(std::move(sceneName)), SceneTrackingName(TrackingData::GetSceneTrackingName(SceneName)) {}
