// The app-open ad controller: one ad slot, shown as the splash ad (the facade asks) and when
// the player comes back to the app (the pause ends) once enough game time has passed since
// start and, when the setting asks, since the last one closed. The banner goes down while the ad is up and
// comes back after it. No loading overlay, no paused game time. Each show request is answered once, when the
// ad closes or at once when none is ready. The network hooks answer "not ready" here; MaxOpenAd binds them to
// the mediation SDK. Main thread only.
//
// | status           | event                                   | next                           |
// |------------------|-----------------------------------------|--------------------------------|
// | NotLoaded        | network load requested                  | IsLoading (stale in 4 hours)   |
// | IsLoading        | loaded / failed, retry on / retry off   | Loaded / WaitedToBeloaded / NotLoaded |
// | WaitedToBeloaded | back-off elapsed                        | IsLoading                      |
// | Loaded           | show                                    | Showed                         |
// | Showed           | hidden or display failed                | fresh record, then a reload    |
// | any              | another unit for the placement          | NotLoaded, then IsLoading      |
// | any but NotLoaded| stale and LoadOpenAd                    | IsLoading                      |
#pragma once

#include "VarkoGames/VarkoAdsManager/AdData.h"
#include "VarkoGames/VarkoAdsManager/AdStatus.h"

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VarkoGames::VarkoAdsManager::API {

class AbstractOpenAd : public platform::Component {
public:
    class OpenAdData {
    public:
        OpenAdData() { AdData.AdFormat = API::AdFormat::OpenAd; }
        API::AdData AdData;
        AdStatus Status = AdStatus::NotLoaded;
        std::int32_t LoadedRetryAttempts = 0;
        std::vector<std::function<void()>> OnAdClosedCallback; // everything to run on close
    };

    virtual void PreloadOpenAd();
    virtual void LoadOpenAd(const std::string& placementID);
    virtual void ShowOpenAd(const std::string& placementID, std::function<void()> onAdClosed);
    virtual bool IsOpenAdReadyToShow();
    virtual bool IsShowingOpenAd() const { return openAdData.Status == AdStatus::Showed; }

    const OpenAdData& Record() const { return openAdData; }
    float CountTime() const { return openAdCountTime; }

    void Update() override;
    void OnApplicationPause(bool paused) override;

protected:
    static constexpr const char* DEFAULT_PLACEMENT = "400";

    virtual void LoadNetworkOpenAd();
    virtual void ShowNetworkOpenAd();
    virtual bool IsOpenAdFromNetworkReady() { return false; }

    void OnOpenAdLoaded();
    void OnOpenAdLoadedFailed();
    void OnAdOpened();
    void OnAdOpenedFail();
    void OnAdClicked();
    void OnAdPaid();
    void OnAdClosed();
    void OnAdImpressionRecorded() {}
    // Runs and clears everything waiting for the close: each request is answered once.
    void RunClosedCallbacks();

    OpenAdData openAdData;
    float openAdCountTime = 0; // seconds of game time since creation; only grows
    float _lastClosedAt = -1;  // openAdCountTime when an app-open ad last closed; -1: none yet
    double _requestedAt = 0;   // engine real time of the last load request
};

} // namespace VarkoGames::VarkoAdsManager::API
