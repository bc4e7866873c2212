// Local stand-in of cloud messaging: the registration token is derived from the installation
// id, so it is stable per data folder and nothing more is stored. Listeners get it once, on a
// worker thread, after they subscribe (holding the headless clock until then). Any thread.
#pragma once

#include "platform/sdk/Messaging.h"
#include "platform/sdk/local/LocalInstallations.h"
#include "platform/sdk/local/TaskThread.h"

#include <memory>

namespace platform::sdk {

class LocalMessaging final : public Messaging {
public:
    explicit LocalMessaging(std::shared_ptr<LocalInstallations> installations)
        : _installations(std::move(installations)) {}
    void AddTokenReceivedListener(std::function<void(const std::string& token)> listener) override;
    static std::string TokenFor(const std::string& installationId);

private:
    std::shared_ptr<LocalInstallations> _installations;
    TaskThread _thread; // last: joins before anything else goes
};

} // namespace platform::sdk
