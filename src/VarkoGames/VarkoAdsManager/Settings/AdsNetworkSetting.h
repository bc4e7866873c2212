// The network settings asset "NetworkConfig" (assets/Resources/NetworkConfig.json): the
// network this build uses and its ad units, each with the placements it serves. Read once by
// the facade. Ad unit ids are data and are never logged.
#pragma once

#include "VarkoGames/VarkoAdsManager/AdFormat.h"
#include "VarkoGames/VarkoAdsManager/AdsNetwork.h"

#include <optional>
#include <string>
#include <vector>

namespace VarkoGames::VarkoAdsManager::Settings {

class AdsNetworkSetting {
public:
    static constexpr const char* RESOURCE_PATH = "NetworkConfig";

    struct PlacementIDsData {
        std::string PlacementName; // a label for people
        std::string PlacementID;

        template <class V>
        void Fields(V& v) {
            v("PlacementName", PlacementName);
            v("PlacementID", PlacementID);
        }
    };

    struct AdsIDsData {
        API::AdFormat AdType = API::AdFormat::Banner;
        std::string AndroidAdID;
        std::string iOSAdID; // not read
        std::vector<PlacementIDsData> AdsPlacementIDs;

        template <class V>
        void Fields(V& v) {
            v("AdType", AdType);
            v("AndroidAdID", AndroidAdID);
            v("iOSAdID", iOSAdID);
            v("AdsPlacementIDs", AdsPlacementIDs);
        }
    };

    API::AdsNetwork SelectedNework = API::AdsNetwork::GoogleAdmob;
    std::string SDKKey; // kept with the asset; the SDK reads its key from its own configuration
    std::vector<AdsIDsData> AdsFormatIDs;

    // The asset, or empty when it is missing or broken (a broken one is logged with its path).
    static std::optional<AdsNetworkSetting> Load();

    template <class V>
    void Fields(V& v) {
        v("SelectedNework", SelectedNework);
        v("SDKKey", SDKKey);
        v("AdsFormatIDs", AdsFormatIDs);
    }

private:
    static constexpr const char* SettingsResDir = "assets/Resources";
    static constexpr const char* SettingsFile = "NetworkConfig";
    static constexpr const char* SettingsFileExtension = ".json";
};

} // namespace VarkoGames::VarkoAdsManager::Settings
