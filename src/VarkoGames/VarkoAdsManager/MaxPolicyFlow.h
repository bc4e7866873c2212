// Privacy answers from the mediation SDK: the consent geography and its consent flow for an
// existing user. On the network manager's template. Main thread only; the flow's completion
// comes on an SDK thread and is handed to the main thread, once per request.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractPolicyFlow.h"

namespace VarkoGames::VarkoAdsManager {

class MaxPolicyFlow : public AbstractPolicyFlow {
public:
    void InitPolicyFlow() override {}
    void ShowConsentForm(std::function<void(bool)> onShown) override;
    void ResetForm() override {}
    bool IsUserInGDPRGeography() override;
};

} // namespace VarkoGames::VarkoAdsManager
