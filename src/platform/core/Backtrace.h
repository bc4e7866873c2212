// The calling thread's stack as text, one frame a line ("  at symbol"), innermost first, for
// logged exceptions. Symbol names where the binary exports them, addresses otherwise. Any thread.
#pragma once

#include <string>

namespace platform {

// `skip` frames above the caller are left out.
std::string CurrentBacktrace(int skip = 0);
// The name of the exception type in flight inside a catch block, readable; empty if unknown.
std::string CurrentExceptionTypeName();

} // namespace platform
