// One stored event as a line of text for people (`ragdoll --events`):
//     2024-05-01T12:00:00.125Z analytics Gameplay_Start stage_id=3
// Texts that are empty or hold spaces, quotes, '=' or control characters are written as JSON
// strings, so a line always holds exactly one event. Stateless, any thread.
#pragma once

#include "platform/sdk/local/EventStore.h"

#include <string>

namespace platform::sdk {

class EventText {
public:
    static std::string Line(const StoredEvent& event);
    // UTC, milliseconds: "2024-05-01T12:00:00.125Z"; outside the years 1 to 9999 (or NaN), the
    // marker "bad-time(1E+300)".
    static std::string Time(double secondsSince1970);
};

} // namespace platform::sdk
