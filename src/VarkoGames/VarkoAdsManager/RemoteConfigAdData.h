// One remote placement rule, as the rule JSON spells it:
// {"placementID": 301, "show": false, "priority": [5, 3], "timeBetweenShow": 0}.
// Only placementID and show have an effect.
#pragma once

#include "VarkoGames/VarkoAdsManager/AdNetwork.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VarkoGames::VarkoAdsManager::API {

class RemoteConfigAdData {
public:
    std::int32_t placementID = 0;
    bool show = false;
    std::vector<std::int32_t> priority; // network order of preference, as AdNetwork values
    float timeBetweenShow = 0;

    // `priority` as networks, converted on the first call.
    const std::vector<AdNetwork>& GetAdNetworkPriority();
    // "301: show:False, priority:5,3"
    std::string ToString() const;

    template <class V>
    void Fields(V& v) {
        v("placementID", placementID);
        v("show", show);
        v("priority", priority);
        v("timeBetweenShow", timeBetweenShow);
    }

private:
    std::vector<AdNetwork> adNetworkPriority;
    bool _priorityConverted = false;
};

} // namespace VarkoGames::VarkoAdsManager::API
