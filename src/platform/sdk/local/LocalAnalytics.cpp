/*
 * Passes events and user properties through AnalyticsAcceptance, logs what it rejects, and appends
 * the rest to the shared event log with the current wall time.
 */
#include "platform/sdk/local/LocalAnalytics.h"

#include "platform/core/Debug.h"
#include "platform/sdk/local/AnalyticsAcceptance.h"
#include "platform/sdk/local/LocalFiles.h"

namespace platform::sdk {

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    std::vector<Parameter> kept = parameters;
    std::vector<std::string> drops;
    const bool accepted = AnalyticsAcceptance::FilterEvent(name, kept, drops);
    // Logged before the verdict is used: an accepted event can still have lost parameters, and a
    // refused one needs its reason shown.
    for (const auto& line : drops) Debug::LogError(line);
    if (accepted) _log->Append(LocalFiles::WallTime(), EventSource::Analytics, name, kept);
}

void LocalAnalytics::SetUserProperty(std::string name, std::string value) {
    std::string drop;
    if (!AnalyticsAcceptance::AcceptUserProperty(name, value, drop)) {
        Debug::LogError(drop);
        return;
    }
    _log->SetUserProperty(UserProperty{std::move(name), std::move(value), LocalFiles::WallTime()});
}

} // namespace platform::sdk
