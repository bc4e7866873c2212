// Events on their way to the store, packed: each event's name and its parameters go, as bytes,
// into one buffer. Logging an event then costs a few copies and allocates nothing another
// thread has to free; the writer turns the packed parameters into their stored JSON form.
// Owned by one thread at a time.
#pragma once

#include "platform/sdk/Analytics.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

// Stored as numbers: never renumber.
enum class EventSource { Analytics = 0, Attribution = 1, AdRevenue = 2 };
const char* EventSourceName(EventSource source); // "analytics", "attribution", "ad_revenue"

struct UserProperty {
    std::string Name;
    std::string Value;
    double Time = 0; // seconds since 1970 (UTC), when it was set
};

class EventBatch {
public:
    struct Event {
        double Time = 0; // seconds since 1970 (UTC), when it was logged
        EventSource Source = EventSource::Analytics;
        std::size_t NameOffset = 0, NameSize = 0;     // in Text()
        std::size_t ParamsOffset = 0, ParamsSize = 0; // in Text()
    };

    void Add(double time, EventSource source, std::string_view name,
             const std::vector<Parameter>& parameters);
    void Add(UserProperty property) { _properties.push_back(std::move(property)); }
    // Appends `later` after this batch's own entries.
    void Append(EventBatch&& later);
    // Empty again, keeping the memory for the next batch.
    void Clear();

    const std::vector<Event>& Events() const { return _events; }
    const std::vector<UserProperty>& UserProperties() const {
        return _properties;
    } // the last value per name wins
    std::string_view Name(const Event& e) const {
        return std::string_view(_text).substr(e.NameOffset, e.NameSize);
    }
    // The packed parameters, for ParametersToJson.
    std::string_view PackedParameters(const Event& e) const {
        return std::string_view(_text).substr(e.ParamsOffset, e.ParamsSize);
    }
    bool Empty() const { return _events.empty() && _properties.empty(); }
    std::size_t Size() const { return _events.size() + _properties.size(); }

    // The stored form, appended to `out`: [["name", value], ...]. A list keeps order and repeated
    // names; whole doubles keep a ".0"; doubles with no JSON form are null.
    static void ParametersToJson(std::string_view packed, std::string& out);
    static void EncodeParameters(const std::vector<Parameter>& parameters, std::string& out);
    static std::vector<Parameter> DecodeParameters(std::string_view json);

private:
    std::string _text;
    std::vector<Event> _events;
    std::vector<UserProperty> _properties;
};

} // namespace platform::sdk
