// The network manager for the mediation SDK (platform::sdk::Mediation): starts the SDK and
// opens its debugger. A persistent single instance made from the template "MAX_AdsManager",
// which also carries the policy flow and the format controllers it drives. Main thread only;
// the SDK's start-up report (on an SDK thread) only sets InitCompleted.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractNetworkAdsManager.h"

namespace VarkoGames::VarkoAdsManager::API {

class MaxAdsManager : public AbstractNetworkAdsManager {
public:
    static constexpr const char* RESOURCE_PATH = "MAX_AdsManager";
    static constexpr const char* USER_ID = "USER_ID"; // the same for every user

    // The live manager; with none, made from its template (a bare one, logged, when missing).
    static MaxAdsManager* Instance();

    void Initialize() override;
    void OpenDebuggerMenu() override;

    void Awake() override;
    void OnDestroy() override;

private:
    static platform::Ref<MaxAdsManager> instance;
};

} // namespace VarkoGames::VarkoAdsManager::API
