/*
 * Copies the fields of a mediation event into an ad record and supplies the time helpers around
 * it. Loads and paid reports write the same current revenue, so the latest report wins.
 */
#include "VarkoGames/VarkoAdsManager/MaxAdEvents.h"

#include "platform/core/Time.h"

#include <cmath>
#include <cstdio>

namespace VarkoGames::VarkoAdsManager::API {

void MaxAdEvents::RecordLoaded(AdData& adData, const platform::sdk::MediationAdInfo& info) {
    adData.PrecisionType = info.RevenuePrecision;
    // Revenue is scaled by a million: 0.0025 is stored as 2500.
    adData.RevenueInitMicros = info.Revenue * 1000000.0;
    adData.RevenueMicros = info.Revenue * 1000000.0;
    adData.AdSourceID = info.AdUnitIdentifier;
    adData.AdSourceName = info.NetworkName;
}

void MaxAdEvents::RecordPaid(AdData& adData, const platform::sdk::MediationAdInfo& info, bool overwriteInit) {
    adData.PrecisionType = info.RevenuePrecision;
    adData.RevenueMicros = info.Revenue * 1000000.0;
    // Banners pass true because MaxBanner copies nothing on Loaded, so there is no load revenue to
    // keep.
    if (overwriteInit) adData.RevenueInitMicros = info.Revenue * 1000000.0;
    adData.AdSourceID = info.AdUnitIdentifier;
    adData.AdSourceName = info.NetworkName;
    adData.RevenueSource = "Max";
}

void MaxAdEvents::RecordError(AdData& adData, const platform::sdk::MediationErrorInfo& error) {
    adData.ErrorReason = error.Message;
}

double MaxAdEvents::Now() { return platform::Time::RealtimeSinceStartupAsDouble(); }

double MaxAdEvents::MillisecondsSince(double requestedAt) {
    // Adding 0.5 before the floor rounds to the nearest millisecond: 1.2346 seconds gives 1235.
    return std::floor((Now() - requestedAt) * 1000.0 + 0.5);
}

std::string MaxAdEvents::OneDecimal(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

} // namespace VarkoGames::VarkoAdsManager::API
