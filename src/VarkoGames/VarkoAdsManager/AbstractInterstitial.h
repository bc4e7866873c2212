// The interstitial controller: one ad slot for the whole game, a minimum gap of game time
// between two interstitials, a bounded wait for an ad still loading, retries with back-off and
// a reload after each show. Every show request is answered exactly once through its closed
// callback, when the ad comes on screen or when none can be shown. The network hooks answer
// "not ready" here; MaxInterstitial binds them to the mediation SDK. Main thread only: network
// events arrive through ThreadDispatcher.
//
// | status           | event                                   | next                          |
// |------------------|-----------------------------------------|-------------------------------|
// | NotLoaded        | network load requested                  | IsLoading                     |
// | IsLoading        | loaded / failed, retry on / retry off   | Loaded / WaitedToBeloaded / NotLoaded |
// | WaitedToBeloaded | back-off elapsed                        | IsLoading                     |
// | Loaded           | show                                    | Showed                        |
// | Showed           | hidden or display failed                | fresh record, then a reload   |
// | any              | another unit for the placement          | NotLoaded, then IsLoading     |
// | any but NotLoaded| stale (an hour) and LoadInterstitial    | IsLoading                     |
#pragma once

#include "VarkoGames/VarkoAdsManager/AdData.h"
#include "VarkoGames/VarkoAdsManager/AdStatus.h"

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractInterstitial : public platform::Component {
public:
    class InterstitialAdData {
    public:
        InterstitialAdData() { AdData.AdFormat = API::AdFormat::Interstitial; }
        API::AdData AdData;
        AdStatus Status = AdStatus::NotLoaded;
        std::int32_t LoadRetryAttempts = 0;
        std::function<void()> OnAdClosedCallBack; // the current request's
    };

    // A fresh record, then a load for the default placement.
    virtual void PreloadInterstitial();
    virtual void LoadInterstitial(const std::string& placementID);
    virtual void ShowInterstitial(const std::string& placementID, std::function<void()> onAdClosed);
    virtual bool IsInterstitialReadyToShow(const std::string& placementID);
    // At least TIME_BETWEEN_INTER_SEC seconds of game time since the last interstitial.
    bool HasEnoughTimePassedSinceLastInter() const;
    void ResetTimeBetweenInterCountDown() { interShownTimeCD = 0; }
    virtual bool IsShowingInter() const { return isShowingInter; }

    const InterstitialAdData& Record() const { return interstitialAdData; }

    void Update() override;

protected:
    static constexpr const char* DEFAULT_PLACEMENT = "300";

    // The base records the request; the network then loads `AdID`.
    virtual void LoadNetworkInterstitial();
    // The base records the show; the network then shows `AdID`.
    virtual void ShowNetworkInterstitial();
    virtual bool IsInterstitialFromNetworkReady() { return false; }

    // Network results, on the main thread.
    void OnAdLoadedSuccessed();
    void OnAdLoadedFail();
    void OnAdOpenedSuccessed();
    void OnAdOpenedFail();
    void OnAdClicked();
    void OnAdPaid();
    void OnAdClosed();
    void OnAdImpressionRecorded() {}
    // Answers the current request (once) and closes the facade's loading state.
    void TriggerOnAdClosedEvent();
    // Answers the current request (once); the loading state, and with it the paused game, stays
    // up under the ad until it closes.
    void AnswerRequester();

    float interShownTimeCD = 999; // seconds of game time; the first interstitial goes through
    bool isShowingInter = false;
    InterstitialAdData interstitialAdData;
    double _requestedAt = 0; // engine real time of the last load request

private:
    platform::Routine Co_WaitToShowInterstitial();
};

} // namespace VarkoGames::VarkoAdsManager::API
