#include "platform/sdk/local/LocalAnalytics.h"

#include "platform/sdk/local/LocalFiles.h"

namespace platform::sdk {

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    _log->Append(LocalFiles::WallTime(), EventSource::Analytics, name, parameters);
}

void LocalAnalytics::SetUserProperty(std::string name, std::string value) {
    _log->SetUserProperty(UserProperty{std::move(name), std::move(value), LocalFiles::WallTime()});
}

} // namespace platform::sdk
