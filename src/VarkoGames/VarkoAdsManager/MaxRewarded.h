// The rewarded controller bound to the mediation SDK: loads, readiness and shows by ad unit,
// and the SDK's rewarded events, handled on the main thread. An event names only its ad unit:
// a load result goes to the unit's record that is loading, a show event to the record being
// shown, so a cache of several records per unit stays consistent. On the network manager's
// template.
#pragma once

#include "VarkoGames/VarkoAdsManager/AbstractRewarded.h"

#include "platform/sdk/Mediation.h"

namespace VarkoGames::VarkoAdsManager::API {

class MaxRewarded : public AbstractRewarded {
public:
    // The first record of the unit, or null.
    RewardedAdData* GetRewardedAdDataBasedOnID(const std::string& adID);
    using AbstractRewarded::IsRewardedReadyToShow;

protected:
    void SetUpNetworkRewardAds() override {}
    void LoadNetworkAd(RewardedAdData& adData) override;
    void ShowNetworkAd(RewardedAdData& adData) override;
    bool IsRewardedReadyToShow(RewardedAdData& adData) override;

private:
    void HandleEvent(const platform::sdk::MediationEvent& e);
    RewardedAdData* RecordForEvent(const platform::sdk::MediationEvent& e);

    bool isInitialized = false; // the SDK handlers are attached
};

} // namespace VarkoGames::VarkoAdsManager::API
