/*
 * Measures one screen's intervals: OnResumeScene starts from zero, and OnEndScene reads the time,
 * reports it and clears it.
 */
#include "game/tracking/SceneTrackingEvent.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "VarkoGames/Common/TrackingParameter.h"
#include "platform/core/Debug.h"

using VarkoGames::Common::TrackingParameter;

SceneTrackingEvent::SceneTrackingEvent(std::string eventName, std::string sceneName)
    : TrackingEventBase(std::move(eventName)), SceneData(std::move(sceneName)) {}

void SceneTrackingEvent::OnEndScene(const std::string& prevSceneName, bool logEvent) {
    if (logEvent) {
        const std::int64_t elapsed = TimeData.GetTime();
        // The limit is inclusive: 999 ms is only written to the debug log, 1000 ms is also sent.
        if (elapsed >= EventTimeData::MINIMUM_TRACKED_TIME_MS)
            FirebaseManager::LogEvent(
                EventName, {platform::sdk::Parameter(TrackingParameter::previous_screen, prevSceneName),
                            platform::sdk::Parameter(TrackingParameter::engagement_time, elapsed)});
        platform::Debug::Log("Track " + SceneData.SceneTrackingName + "(" + SceneData.SceneName + ") time " +
                             std::to_string(elapsed));
    }
    // Done even when logEvent is false, so an unreported interval is dropped and not carried into
    // the next.
    TimeData.Reset();
}

void SceneTrackingEvent::OnResumeScene() {
    TimeData.Restart();
}
