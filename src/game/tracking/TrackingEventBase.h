// Base of the tracking records: the analytics event a measured interval is sent as.
#pragma once

#include <string>

class TrackingEventBase {
public:
    std::string EventName;

    TrackingEventBase() = default;
    explicit TrackingEventBase(std::string eventName) : EventName(std::move(eventName)) {}
    virtual ~TrackingEventBase() = default;
};
