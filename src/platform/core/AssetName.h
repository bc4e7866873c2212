// The one rule for names of scenes ("Samples/RenderBench" is Scenes/Samples/RenderBench.json)
// and resources ("UI/Button" is Resources/UI/Button.png): a relative path that stays inside its
// folder. Names come from the command line, code and authored data. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// What is wrong with `name` as a scene or resource name; empty when it is fine. Refused: an
// empty name, a NUL, an absolute path, a '\' (a separator elsewhere), a '.' or '..' part, and
// an empty part ("a//b", a leading or trailing '/'). Folders are parts separated by '/'.
std::string AssetNameProblem(std::string_view name);

} // namespace platform
