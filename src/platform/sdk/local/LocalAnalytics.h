// Local stand-in of the analytics service: what the service would keep of each event and user
// property (AnalyticsAcceptance; every drop is logged as an error naming the rule) goes to the
// event store of the data folder (see EventLog). Any thread.
#pragma once

#include "platform/sdk/Analytics.h"
#include "platform/sdk/local/EventLog.h"

#include <memory>

namespace platform::sdk {

class LocalAnalytics final : public Analytics {
public:
    explicit LocalAnalytics(std::shared_ptr<EventLog> log) : _log(std::move(log)) {}
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserProperty(std::string name, std::string value) override;

private:
    std::shared_ptr<EventLog> _log;
};

} // namespace platform::sdk
