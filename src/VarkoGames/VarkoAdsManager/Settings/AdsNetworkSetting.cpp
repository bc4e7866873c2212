/*
 * Finds the settings JSON, reads it whole and maps it onto the settings type, giving an empty
 * result on failure.
 */
#include "VarkoGames/VarkoAdsManager/Settings/AdsNetworkSetting.h"

#include "platform/core/Debug.h"
#include "platform/core/JsonMapper.h"
#include "platform/core/Resources.h"

#include <fstream>
#include <sstream>

namespace VarkoGames::VarkoAdsManager::Settings {

std::optional<AdsNetworkSetting> AdsNetworkSetting::Load() {
    auto file = platform::Resources::FindFile(SettingsFile, SettingsFileExtension);
    // Leaves without a log of its own; the facade logs whenever it gets no settings.
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto asset = platform::JsonMapper::TryFromJson<AdsNetworkSetting>(text.str(), &error);
    // The mapper's error text says what failed to parse.
    if (!asset)
        platform::Debug::LogError(std::string("Resources/") + SettingsFile + SettingsFileExtension + ": " + error);
    return asset;
}

} // namespace VarkoGames::VarkoAdsManager::Settings
