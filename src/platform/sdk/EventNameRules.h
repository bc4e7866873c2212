// The naming rules of analytics and attribution events: lengths counted as the services count
// them (UTF-16 code units) and the name pattern ^[a-zA-Z]\w+$ over ASCII. Stateless, any thread.
#pragma once

#include <cstddef>
#include <string>

namespace platform::sdk {

class EventNameRules {
public:
    static std::size_t Length(const std::string& utf8);
    // A letter, then at least one letter, digit or underscore.
    static bool MatchesNamePattern(const std::string& name);
};

} // namespace platform::sdk
