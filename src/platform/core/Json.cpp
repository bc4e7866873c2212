#include "platform/core/Json.h"

namespace platform {

namespace {

// Depth of the deepest array or object, counting only brackets outside strings. Stops early once
// past the limit; a text too broken to count is left to the parser to describe.
bool WithinDepth(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The library's messages start with a tag ("[json.exception.parse_error.101] "); the rest says
// where and why.
std::string WithoutTag(const char* what) {
    std::string_view reason = what;
    if (auto close = reason.find("] "); reason.starts_with('[') && close != std::string_view::npos)
        reason.remove_prefix(close + 2);
    return std::string(reason);
}

} // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    if (!WithinDepth(text)) {
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        error = "malformed JSON: " + WithoutTag(e.what());
    } catch (const Json::out_of_range& e) {
        error = WithoutTag(e.what()); // "number overflow parsing '1e400'"
    } catch (const Json::exception& e) {
        error = "malformed JSON: " + WithoutTag(e.what());
    }
    return false;
}

} // namespace platform
