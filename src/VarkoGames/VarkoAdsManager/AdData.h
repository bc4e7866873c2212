// One advertisement slot as the mediation network last reported it: placement, ad unit, revenue,
// source, timings and the last error. Owned by its controller's record and handed by reference
// to every ad event it raises. Filled on SDK threads only by copying values in.
#pragma once

#include "VarkoGames/VarkoAdsManager/AdFormat.h"

#include <chrono>
#include <string>

namespace VarkoGames::VarkoAdsManager::API {

class AdData {
public:
    using Clock = std::chrono::system_clock;

    AdData();

    std::string PlacementID = "not_set";
    std::string AdID; // the mediation ad unit id; empty until known
    API::AdFormat AdFormat = API::AdFormat::Banner;
    std::string PrecisionType;
    double RevenueInitMicros = 0; // revenue x 1,000,000 reported with the load
    double RevenueMicros = 0;     // revenue x 1,000,000 of the latest paid report
    std::string AdSourceID = "unknown";
    std::string AdSourceName = "unknown";
    double LoadTime = 0; // milliseconds from request to result
    std::string ErrorReason = "unknown";
    std::string RevenueBoosterCheck = "false";
    std::string RevenueSource = "unknown";
    std::string SdkType = "default";
    Clock::time_point RequestTime; // the last load request
    Clock::time_point ExpiredTime; // a loaded ad is stale after this
    void* AdObject = nullptr;      // network-specific; unused by the mediation controllers
};

} // namespace VarkoGames::VarkoAdsManager::API

namespace VarkoGames::VarkoAdsManager {
using namespace API;
}
