/*
 * Finds the asset, reads the whole file and maps its JSON, giving an empty optional when there is
 * no file or the mapping fails.
 */
#include "Tessarine/Firebase/DefaultConfigValue.h"

#include "platform/core/Debug.h"
#include "platform/core/JsonMapper.h"
#include "platform/core/Resources.h"

#include <fstream>
#include <sstream>

namespace Tessarine::FirebaseManagerNS {

std::optional<DefaultConfigValue> DefaultConfigValue::Load() {
    auto file = platform::Resources::FindFile("DefaultConfigValue", ".json");
    // Returns without logging, since having no defaults is allowed; only a broken file is an
    // error.
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto asset = platform::JsonMapper::TryFromJson<DefaultConfigValue>(text.str(), &error);
    if (!asset) platform::Debug::LogError("Resources/DefaultConfigValue.json: " + error);
    return asset;
}

} // namespace Tessarine::FirebaseManagerNS
