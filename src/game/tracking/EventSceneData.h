// The screen a tracking event is about: its scene name and its tracking name.
#pragma once

#include <string>

class EventSceneData {
public:
    std::string SceneName;
    std::string SceneTrackingName;

    EventSceneData() = default;
    explicit EventSceneData(std::string sceneName);
};
