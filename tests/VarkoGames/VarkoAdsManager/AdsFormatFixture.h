// The format controllers of the real network template on a started ads layer, against the
// scripted mediation SDK: the test loads, readies and fires SDK events (from worker threads, as
// the SDK would) and steps frames to let the main thread handle them.
#pragma once

#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"
#include "VarkoGames/VarkoAdsManager/MaxAdsManager.h"
#include "VarkoGames/VarkoAdsManager/MaxBanner.h"
#include "VarkoGames/VarkoAdsManager/MaxInterstitial.h"
#include "VarkoGames/VarkoAdsManager/MaxOpenAd.h"
#include "VarkoGames/VarkoAdsManager/MaxRewarded.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"

#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"

#include "platform/core/Time.h"
#include "platform/sdk/MediationDouble.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace adsformats {

using platform::sdk::MediationAdFormat;
using Kind = platform::sdk::MediationEventKind;

// The mediation double's events and recorded calls are matched by these ids. As inline variables
// they can sit in a header that several test files include, with one definition of each.
inline const std::string INTER_UNIT = "test-interstitial-unit";
inline const std::string REWARD_UNIT = "test-rewarded-unit";
inline const std::string OPEN_UNIT = "test-app-open-unit";
inline const std::string BANNER_UNIT = "test-banner-unit";

// SetUp leaves a layer that has finished starting and four controller pointers that tests can use
// without checking. The pointers are borrowed from the network manager's components and must not
// be deleted.
class AdsFormats : public ::testing::Test {
protected:
    using Ads = VarkoGames::VarkoAdsManager::API::VarkoAdsManager;

    void SetUp() override {
        platform::sdk::Sdk::Use(mediation);
        platform::sdk::Sdk::Use(remote);
        platform::sdk::Sdk::Use(analytics);
        // Remote values are given as text and have to be in place before Initialize runs.
        remote->Values = {{"ad_time_out", "7"}, {"time_between_inter_sec", "20"},
                          {"session_before_first_openAd", "2"}, {"is_using_collapsible", "true"}};
        // Marks the remote configuration as fetched, so start-up does not sit out its whole wait.
        Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper::initSuccess = true;
        ads = Ads::Instance();
        // Nothing loads unless the test asks.
        ads->GeneralSetting().PreloadAds.clear();
        ads->Initialize([this](bool) { started = true; });
        // The join means the SDK has made its report before the first frame is stepped, while the
        // callback still has to run within the frames that follow.
        std::thread([this] { mediation->FireInit(); }).join();
        ASSERT_TRUE(h.RunUntil([this] { return started; }, 2));
        auto& c = VarkoGames::VarkoAdsManager::API::MaxAdsManager::Instance()->adComponents;
        // A cast gives null if the slot is empty or holds another type. The ASSERT below then
        // fails, and a fatal failure in SetUp keeps the test body from running with a null
        // pointer.
        inter = dynamic_cast<VarkoGames::VarkoAdsManager::API::MaxInterstitial*>(c.interstitialAd.Get());
        rewarded = dynamic_cast<VarkoGames::VarkoAdsManager::API::MaxRewarded*>(c.rewardedAd.Get());
        openAd = dynamic_cast<VarkoGames::VarkoAdsManager::API::MaxOpenAd*>(c.openAd.Get());
        banner = dynamic_cast<VarkoGames::VarkoAdsManager::API::MaxBanner*>(c.bannerAd.Get());
        ASSERT_TRUE(inter && rewarded && openAd && banner) << "the network template carries every controller";
    }

    // The SDK reports from its own thread; the next frame hands it to the main thread.
    void Sdk(Kind kind, MediationAdFormat format, const std::string& unit, double revenue = 0.01) {
        // No frame is stepped here, so a test can fire several events before the main thread
        // handles them, and has to step one itself.
        mediation->FireFromWorker(kind, format, unit, revenue);
    }
    // A load result, with the SDK then reporting the unit ready.
    void Fill(MediationAdFormat format, const std::string& unit) {
        // Readiness is set before the event is fired, so the handler that runs in the frame
        // already finds the unit ready.
        mediation->SetReady(format, unit, true);
        Sdk(Kind::Loaded, format, unit);
        h.Frame();
    }
    // Calls are counted by their opening text, which works because none of the unit ids is the
    // beginning of another.
    int LoadsOf(const std::string& unit) const { return static_cast<int>(mediation->CallsStartingWith("LoadAd " + unit).size()); }
    int ShowsOf(const std::string& unit) const { return static_cast<int>(mediation->CallsStartingWith("ShowAd " + unit).size()); }
    static double Now() { return platform::Time::RealtimeSinceStartupAsDouble(); }

    // Declared first and so destroyed last, after the fixture's own references to the doubles are
    // released.
    platform::Harness h;
    std::shared_ptr<testsupport::ScriptedMediation> mediation = std::make_shared<testsupport::ScriptedMediation>();
    std::shared_ptr<testsupport::ScriptedRemoteConfig> remote = std::make_shared<testsupport::ScriptedRemoteConfig>();
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    Ads* ads = nullptr;
    bool started = false;
    VarkoGames::VarkoAdsManager::API::MaxInterstitial* inter = nullptr;
    VarkoGames::VarkoAdsManager::API::MaxRewarded* rewarded = nullptr;
    VarkoGames::VarkoAdsManager::API::MaxOpenAd* openAd = nullptr;
    VarkoGames::VarkoAdsManager::API::MaxBanner* banner = nullptr;
};

} // namespace adsformats
