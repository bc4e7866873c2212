/*
 * Checks a name with whole-string tests first, then part by part between slashes, and returns the
 * first problem found.
 */
#include "platform/core/AssetName.h"

namespace platform {

std::string AssetNameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.find('\0') != std::string_view::npos) return "the name holds a NUL character";
    if (name.front() == '/') return "an absolute path is not a name";
    if (name.find('\\') != std::string_view::npos) return "'\\' is not a folder separator here; use '/'";
    size_t start = 0;
    for (;;) {
        // For "UI/" the second pass starts at 3, the name's length, where substr is still valid
        // and gives the empty part that is refused.
        const size_t end = name.find('/', start);
        const std::string_view part = name.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty()) return "the name has an empty folder part";
        if (part == "." || part == "..") return "'" + std::string(part) + "' would leave the folder";
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
}

} // namespace platform
