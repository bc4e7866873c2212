#include "platform/core/JsonMapper.h"

#include <cmath>
#include <system_error>

#include "platform/core/Debug.h"
#include "platform/core/NumberText.h"

namespace platform {

bool JsonMapper::Parse(std::string_view text, Json& out, std::string& error) {
    return ParseJson(text, out, error);
}

std::string JsonMapper::Dump(const Json& value) {
    // Invalid UTF-8 in a string member is replaced rather than thrown from a save.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double JsonMapper::FloatToJsonNumber(float value) {
    if (!std::isfinite(value)) return value;
    // 0.1f widened as is would print as 0.10000000149011612; the double nearest its shortest
    // decimal prints as 0.1 and narrows back to the same float.
    const std::string digits = NumberText::Shortest(value);
    double shortest = 0;
    if (NumberText::Parse(digits, shortest) != std::errc() || static_cast<float>(shortest) != value)
        return value;
    return shortest;
}

void JsonMapper::Report(std::string message, std::string* error) {
    if (error) {
        *error = std::move(message);
        return;
    }
    Debug::LogError("JSON read failed: " + message);
}

bool JsonMapper::Fail(const std::string& path, std::string_view what, std::string& error) {
    error = path.empty() ? std::string(what) : path + ": " + std::string(what);
    return false;
}

} // namespace platform
