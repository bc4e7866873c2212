// The rewarded controller: records for every rewarded ad unit of the network settings (as many
// per unit as the cache size), loaded side by side per unit, one shown on request after a
// bounded wait for one still loading. The requester is answered once whether the reward was
// earned, allowing half a second after the dismissal for the report. A request made while one
// is in progress is dropped without an answer. The network hooks answer "not ready" here;
// MaxRewarded binds them to the mediation SDK. Main thread only.
//
// | status           | event                                      | next              |
// |------------------|--------------------------------------------|-------------------|
// | NotLoaded        | network load requested                     | IsLoading         |
// | IsLoading        | loaded / failed, retry on / retry off      | Loaded / WaitedToBeloaded / NotLoaded |
// | WaitedToBeloaded | back-off elapsed (real time)               | IsLoading         |
// | Loaded           | shown (stays Loaded while on screen)       | Loaded            |
// | Loaded           | dismissed after the reward wait, or failed | NotLoaded (reset) |
#pragma once

#include "VarkoGames/VarkoAdsManager/AdData.h"
#include "VarkoGames/VarkoAdsManager/AdStatus.h"

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractRewarded : public platform::Component {
public:
    class RewardedAdData {
    public:
        RewardedAdData() { AdData.AdFormat = API::AdFormat::Rewarded; }
        API::AdData AdData;
        AdStatus Status = AdStatus::NotLoaded;
        std::int32_t LoadRetryAttempts = 0;
        bool CanClaimReward = false;
        std::vector<std::function<void(bool)>> OnRewardedAdFinishedCallback; // run in order
        double RequestedAt = 0; // engine real time of the last load request
    };

    virtual void PreloadRewardedAds();
    // The placement only names the request in the log.
    virtual void LoadReward(const std::string& placementID);
    virtual void ShowRewarded(const std::string& placementID, std::function<void(bool)> rewardCallback);
    virtual bool IsRewardedReadyToShow(const std::string& placementID);
    virtual bool IsShowingRewarded() const { return isShowingRewarded; }

    const std::vector<std::shared_ptr<RewardedAdData>>& Records() const { return rewardedAds; }

protected:
    virtual void SetUpNetworkRewardAds() {}
    virtual void LoadNetworkAd(RewardedAdData& adData);
    virtual void ShowNetworkAd(RewardedAdData& adData);
    virtual bool IsRewardedReadyToShow(RewardedAdData& /*adData*/) { return false; }

    void SetUpRewardedCaches();
    RewardedAdData* GetReadyRewardedAdData(const std::string& placementID);
    static void ResetRewadedData(RewardedAdData& rewardedAdData);
    double GetReloadTimeInterval(std::int32_t retryAttempt) const;

    // Network results for one record, on the main thread.
    void OnAdLoadedSuccessed(RewardedAdData& adData);
    void OnAdLoadedFail(RewardedAdData& adData);
    void OnAdOpenedSuccessed(RewardedAdData& adData);
    void OnAdOpenedFail(RewardedAdData& adData);
    void OnAdClicked(RewardedAdData& adData);
    void OnAdPaid(RewardedAdData& adData);
    void OnAdClosed(RewardedAdData& adData);
    void OnAdImpressionRecorded(RewardedAdData&) {}

    // Records live as long as the controller; shared so a routine can hold one safely.
    std::vector<std::shared_ptr<RewardedAdData>> rewardedAds;
    std::map<std::string, std::vector<std::shared_ptr<RewardedAdData>>> rewardedAdsDictionary;
    bool isSetuped = false;
    bool isShowingRewarded = false;
    bool isLoadingAds = false;
    std::shared_ptr<RewardedAdData> _showing; // the record of the show in progress

private:
    platform::Routine Co_LoadRewardedAds();
    platform::Routine Co_LoadRewardedAdsOnId(std::vector<std::shared_ptr<RewardedAdData>> adDatas);
    platform::Routine Co_ShowRewardedAdWithTimeout(std::string placementID, std::function<void(bool)> rewardCallback);
    platform::Routine Co_WaitToFireRewardCallback(std::shared_ptr<RewardedAdData> adData);
};

} // namespace VarkoGames::VarkoAdsManager::API
