// An advertisement's tracking record: its event name and a stopwatch for its timing.
#pragma once

#include "game/tracking/EventTimeData.h"
#include "game/tracking/TrackingEventBase.h"

class AdTrackingEvent : public TrackingEventBase {
public:
    EventTimeData TimeData;

    explicit AdTrackingEvent(std::string eventName) : TrackingEventBase(std::move(eventName)) {}
};
