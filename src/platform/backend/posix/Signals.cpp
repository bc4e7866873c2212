// Signals beyond the standard library's: SIGPIPE exists only on POSIX systems.
#include "platform/core/Os.h"

#include <csignal>

namespace platform::os {

void IgnoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace platform::os
