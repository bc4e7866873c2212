// What the browser gives in place of the desktop's system calls: reachability from
// navigator.onLine, backtraces from the JavaScript stack, and no offscreen GL surface (the page
// always has its canvas).
#include "platform/core/Backtrace.h"
#include "platform/core/Os.h"
#include "platform/render/GraphicsSurface.h"

#include <emscripten.h>

#include <memory>
#include <vector>

namespace platform {

std::string CurrentBacktrace(int skip) {
    const int flags = EM_LOG_C_STACK | EM_LOG_NO_PATHS;
    const int size = emscripten_get_callstack(flags, nullptr, 0);
    if (size <= 0) return {};
    std::vector<char> text(static_cast<size_t>(size) + 1);
    emscripten_get_callstack(flags, text.data(), size);
    // One frame a line, the innermost (this function) first.
    std::string out;
    int line = 0;
    const char* p = text.data();
    while (*p) {
        const char* end = p;
        while (*end && *end != '\n')
            ++end;
        if (line++ > skip && end > p) {
            const char* start = p;
            while (start < end && (*start == ' ' || *start == '\t'))
                ++start;
            out += "  ";
            out.append(start, end);
            out += "\n";
        }
        p = *end ? end + 1 : end;
    }
    return out;
}

// The browser's exception runtime does not name the type in flight.
std::string CurrentExceptionTypeName() {
    return {};
}

std::unique_ptr<GraphicsSurface> CreateEglOffscreen(std::string& error) {
    error = "a browser draws only into its page's canvas";
    return nullptr;
}

namespace os {

bool DeviceHasNetwork() {
    return EM_ASM_INT({ return (typeof navigator == 'undefined' || navigator.onLine) ? 1 : 0; }) != 0;
}

} // namespace os

} // namespace platform
