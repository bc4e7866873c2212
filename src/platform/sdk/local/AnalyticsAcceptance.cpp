/*
 * Applies the naming and size limits to events and user properties before they are stored. Event
 * names, parameter names and property names all go through one shared name check, which answers
 * with the text of the first rule broken, or an empty text when there is none. Callers add the
 * reserved-name lists and value lengths on top, and turn a broken rule into a readable line. A bad
 * event name drops the whole event, while a bad parameter costs only itself. No state is kept
 * between calls.
 */
#include "platform/sdk/local/AnalyticsAcceptance.h"

#include "platform/sdk/EventNameRules.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform::sdk {

namespace {

// Applied to event, parameter and user property names alike, unlike the two lists below, which
// each serve one kind of name.
constexpr std::array<std::string_view, 3> RESERVED_PREFIXES = {"firebase_", "google_", "ga_"};

// Names the service collects by itself.
constexpr std::array<std::string_view, 33> RESERVED_EVENTS = {"ad_activeview",
                                                              "ad_click",
                                                              "ad_exposure",
                                                              "ad_query",
                                                              "ad_reward",
                                                              "adunit_exposure",
                                                              "app_background",
                                                              "app_clear_data",
                                                              "app_exception",
                                                              "app_remove",
                                                              "app_store_refund",
                                                              "app_store_subscription_cancel",
                                                              "app_store_subscription_convert",
                                                              "app_store_subscription_renew",
                                                              "app_uninstall",
                                                              "app_update",
                                                              "app_upgrade",
                                                              "dynamic_link_app_open",
                                                              "dynamic_link_app_update",
                                                              "dynamic_link_first_open",
                                                              "error",
                                                              "firebase_campaign",
                                                              "first_open",
                                                              "first_visit",
                                                              "in_app_purchase",
                                                              "notification_dismiss",
                                                              "notification_foreground",
                                                              "notification_open",
                                                              "notification_receive",
                                                              "os_update",
                                                              "session_start",
                                                              "session_start_with_rollout",
                                                              "user_engagement"};

// Checked only for user properties, so an event parameter may be called "user_id".
constexpr std::array<std::string_view, 5> RESERVED_USER_PROPERTIES = {
    "first_open_time", "first_visit_time", "last_deep_link_referrer", "user_id", "first_open_after_install"};

bool WellFormed(const std::string& name) {
    // One letter alone is a valid name for the service (the debug check asks for two).
    if (name.size() == 1) return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z');
    return EventNameRules::MatchesNamePattern(name);
}

// Compares whole names, letter case included: "error" is listed, "Error" and "error_2" are not.
// The array size is deduced so that both lists can share this search.
template <size_t N> bool Listed(const std::array<std::string_view, N>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Empty when `name` is acceptable, else the rule it breaks.
std::string NameRule(const std::string& name, std::size_t maxLength) {
    // The limit itself still passes: with a maximum of 40, a name of length 40 is kept and one of
    // 41 is refused.
    if (EventNameRules::Length(name) > maxLength)
        return "name longer than " + std::to_string(maxLength) + " characters";
    if (!WellFormed(name)) return "name is not letters, digits and underscores starting with a letter";
    // Searching backwards from position 0 can match only at the start, so "ga_x" is refused and
    // "my_ga_x" is not.
    for (std::string_view prefix : RESERVED_PREFIXES)
        if (name.rfind(prefix, 0) == 0) return "the prefix '" + std::string(prefix) + "' is reserved";
    return {};
}

} // namespace

// When the event is refused, `parameters` is left as it was and only the event's own line is added
// to `drops`; its parameters are not examined.
bool AnalyticsAcceptance::FilterEvent(const std::string& name, std::vector<Parameter>& parameters,
                                      std::vector<std::string>& drops) {
    std::string rule = NameRule(name, MAX_EVENT_NAME);
    // Looked up only when no rule is broken yet, so "firebase_campaign", which is also in the
    // list, is reported for its prefix.
    if (rule.empty() && Listed(RESERVED_EVENTS, name)) rule = "the name is reserved";
    if (!rule.empty()) {
        drops.push_back("Analytics event '" + name + "' dropped: " + rule);
        return false;
    }
    std::vector<Parameter> kept;
    for (auto& p : parameters) {
        std::string why = NameRule(p.Name, MAX_PARAMETER_NAME);
        if (why.empty())
            if (auto* text = std::get_if<std::string>(&p.Value);
                text && EventNameRules::Length(*text) > MAX_PARAMETER_VALUE)
                why = "value longer than " + std::to_string(MAX_PARAMETER_VALUE) + " characters";
        // Counts the parameters kept so far, not those seen, so refused ones use up no place: of
        // 26 parameters with one bad name, the other 25 all stay. Once 25 are kept, later ones are
        // dropped in the order they were given.
        if (why.empty() && kept.size() >= MAX_PARAMETERS)
            why = "more than " + std::to_string(MAX_PARAMETERS) + " parameters";
        if (!why.empty()) {
            drops.push_back("Analytics parameter '" + p.Name + "' dropped from event '" + name + "': " + why);
            continue;
        }
        // Moved only after the last use of its name in a message; the refused ones are never
        // moved.
        kept.push_back(std::move(p));
    }
    parameters = std::move(kept);
    return true;
}

// `drop` is written only when the property is refused; on success it keeps whatever the caller had
// in it.
bool AnalyticsAcceptance::AcceptUserProperty(const std::string& name, const std::string& value,
                                             std::string& drop) {
    std::string rule = NameRule(name, MAX_USER_PROPERTY_NAME);
    if (rule.empty() && Listed(RESERVED_USER_PROPERTIES, name)) rule = "the name is reserved";
    if (rule.empty() && EventNameRules::Length(value) > MAX_USER_PROPERTY_VALUE)
        rule = "value longer than " + std::to_string(MAX_USER_PROPERTY_VALUE) + " characters";
    if (rule.empty()) return true;
    drop = "Analytics user property '" + name + "' ignored: " + rule;
    return false;
}

} // namespace platform::sdk
