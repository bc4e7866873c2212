// How long one screen stayed in the foreground, interval by interval; an interval of at least a
// second ends in the screen's end event with the previous screen and the engagement time.
// Kept for the whole run by the screen tracker. Main thread only.
#pragma once

#include "game/tracking/EventSceneData.h"
#include "game/tracking/EventTimeData.h"
#include "game/tracking/TrackingEventBase.h"

class SceneTrackingEvent : public TrackingEventBase {
public:
    EventSceneData SceneData;
    EventTimeData TimeData;
    bool HandledByEvent = true;

    SceneTrackingEvent(std::string eventName, std::string sceneName);

    // Closes the interval: sends it when asked and long enough, logs it, resets the stopwatch.
    void OnEndScene(const std::string& prevSceneName, bool logEvent);
    void OnResumeScene(); // a new interval from zero
};
