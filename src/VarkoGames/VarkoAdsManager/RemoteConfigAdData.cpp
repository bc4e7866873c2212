/*
 * Converts a rule's integer priorities to networks once, on demand, and formats the rule as one
 * line of text.
 */
#include "VarkoGames/VarkoAdsManager/RemoteConfigAdData.h"

namespace VarkoGames::VarkoAdsManager::API {

const std::vector<AdNetwork>& RemoteConfigAdData::GetAdNetworkPriority() {
    // The flag marks the conversion as done, so later changes to `priority` do not reach the
    // converted list.
    if (!_priorityConverted) {
        _priorityConverted = true;
        for (std::int32_t p : priority) adNetworkPriority.push_back(static_cast<AdNetwork>(p));
    }
    return adNetworkPriority;
}

std::string RemoteConfigAdData::ToString() const {
    std::string list;
    for (std::size_t i = 0; i < priority.size(); ++i) list += (i ? "," : "") + std::to_string(priority[i]);
    return std::to_string(placementID) + ": show:" + (show ? "True" : "False") + ", priority:" + list;
}

} // namespace VarkoGames::VarkoAdsManager::API
