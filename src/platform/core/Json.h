// The one way into the JSON library for code outside the backends: templates, settings, saved
// records and remote documents are all read and written as `platform::Json`.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused before the library sees them: every
// reader of a document walks it recursively, and a few kilobytes of "[[[[" would run the stack out.
constexpr int MAX_JSON_DEPTH = 128;

// Parses untrusted text. Every failure the library can raise (bad syntax, a number such as 1e400
// that overflows a double) and nesting past MAX_JSON_DEPTH come back as false with one line in
// `error` ("malformed JSON: ...", "number overflow parsing '1e400'", "nested deeper than 128 levels").
// Linear in the text's size. Objects keep their members' order (later rule lists replace earlier
// ones); a key given twice keeps its first place and its last value.
bool ParseJson(std::string_view text, Json& out, std::string& error);

} // namespace platform
