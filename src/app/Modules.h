// The engine modules this program links, listed in one place so a port picks its modules here.
// Each module places itself in the frame by its phase; this list only says which are in.
#pragma once

#include <span>

namespace app {

// Each linked module's registration flag (true once registered). Naming them keeps every
// module's registration in a link that takes its objects from archives.
std::span<const bool* const> LinkedModules();

} // namespace app
