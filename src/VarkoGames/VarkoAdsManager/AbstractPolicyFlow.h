// Base of a network's privacy answers: is the user in a GDPR region, show the consent form
// again. A component on the network manager's template. Main thread only.
#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace VarkoGames::VarkoAdsManager {

class AbstractPolicyFlow : public platform::Component {
public:
    virtual void InitPolicyFlow() = 0;
    // `onShown` runs once on the main thread: true when the form completed, false on an error.
    virtual void ShowConsentForm(std::function<void(bool)> onShown) = 0;
    virtual void ResetForm() = 0;
    virtual bool IsUserInGDPRGeography() = 0;
    bool CanRequestAds() const { return canRequestAds; }

protected:
    bool canRequestAds = false; // nothing sets it
};

} // namespace VarkoGames::VarkoAdsManager
