// Backtraces with glibc's backtrace() and the C++ ABI's demangler. Frames of the program itself
// carry names only when it exports its symbols (the game links with -rdynamic).
// The folder implements core/Backtrace.h and os::DeviceHasNetwork (Reachability.cpp) on the
// desktop; it lacks file and line numbers in frames.
#include "platform/core/Backtrace.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <typeinfo>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// "binary(mangled+0x1f) [0x...]" -> "demangled+0x1f (binary)".
std::string Readable(const std::string& line) {
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    const auto close = line.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos || plus == std::string::npos ||
        plus > close || plus == open + 1)
        return line;
    const std::string binary = line.substr(0, open);
    const std::string symbol = line.substr(open + 1, plus - open - 1);
    const std::string offset = line.substr(plus, close - plus);
    return Demangle(symbol.c_str()) + offset + " (" + binary + ")";
}

} // namespace

std::string CurrentBacktrace(int skip) {
    void* frames[48];
    const int n = backtrace(frames, 48);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
    std::string out;
    // Frame 0 is this function.
    for (int i = 1 + (skip > 0 ? skip : 0); i < n; ++i) {
        out += "  at ";
        out += symbols ? Readable(symbols.get()[i]) : std::string("?");
        out += "\n";
    }
    return out;
}

std::string CurrentExceptionTypeName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? Demangle(type->name()) : std::string();
}

} // namespace platform
