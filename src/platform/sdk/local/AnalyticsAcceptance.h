// What the analytics service keeps of what it is sent, by its published rules, so the local
// store holds what would reach it. Each drop comes with the rule that caused it. Stateless, any
// thread.
//
// | what             | rule                                                   | outcome        |
// |------------------|--------------------------------------------------------|----------------|
// | event name       | 1-40 letters, digits, '_', starting with a letter      | event dropped  |
// | event name       | prefix "firebase_", "google_", "ga_"; a reserved name  | event dropped  |
// | parameter name   | as an event name (reserved prefixes too)               | param dropped  |
// | parameter text   | at most 100 characters                                 | param dropped  |
// | parameters       | at most 25 per event                                   | rest dropped   |
// | user property    | name 1-24 as above, not reserved; value at most 36     | ignored        |
#pragma once

#include "platform/sdk/Analytics.h"

#include <string>
#include <vector>

namespace platform::sdk {

class AnalyticsAcceptance {
public:
    static constexpr std::size_t MAX_EVENT_NAME = 40;
    static constexpr std::size_t MAX_PARAMETER_NAME = 40;
    static constexpr std::size_t MAX_PARAMETER_VALUE = 100;
    static constexpr std::size_t MAX_PARAMETERS = 25;
    static constexpr std::size_t MAX_USER_PROPERTY_NAME = 24;
    static constexpr std::size_t MAX_USER_PROPERTY_VALUE = 36;

    // False when the event is dropped; otherwise `parameters` keeps what the service keeps.
    // Every drop adds one line to `drops` naming the event, the parameter and the rule.
    static bool FilterEvent(const std::string& name, std::vector<Parameter>& parameters,
                            std::vector<std::string>& drops);
    // False, with the reason in `drop`, when the service ignores the property.
    static bool AcceptUserProperty(const std::string& name, const std::string& value, std::string& drop);
};

} // namespace platform::sdk
