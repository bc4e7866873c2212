// The one way into the JSON library for code outside the backends: templates, settings, saved
// records and remote documents are all read and written as `platform::Json`.
#pragma once

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

} // namespace platform
