// Ad events into analytics and attribution: errors, clicks, paid impressions, the standard
// impression event, revenue reports and impression milestones.
#include "VarkoGames/VarkoAdsManager/Tracking/HandleVarkoAdsManagerTrackingEvent.h"

#include "VarkoGames/VarkoAdsManager/ThreadDispatcher.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"

#include "Tessarine/AppsFlyerUtils/AppsFlyerWrapper.h"
#include "Tessarine/Firebase/FirebaseManager.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include "support/ServicesReady.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace VarkoGames::VarkoAdsManager::API;
using platform::sdk::Parameter;
using Tracker = VarkoGames::VarkoAdsManager::Tracking::HandleVarkoAdsManagerTrackingEvent;

namespace {

// Fixture that feeds hand-built AdData to the tracker and reads back what reached the analytics
// and attribution recorders. `analytics` comes from the ServicesReady base, while `attribution` is
// made here.
class AdTracking : public ::testing::Test, protected testsupport::ServicesReady {
protected:
    void SetUp() override {
        // Registered before any other set-up step, so the wrapper created below already finds the
        // recorder in place.
        sdk::Sdk::Use(attribution);
        ASSERT_TRUE(MakeServicesReady(h));
        auto* af = GameObject::Create("AppsFlyerWrapper")->AddComponent<Tessarine::AppsFlyerWrapperNS::AppsFlyerWrapper>();
        // Both values are set between AddComponent and the first frame, so whatever the component
        // runs in that frame sees them.
        af->devKey = "dev-key";
        af->appID = "com.studio.ragdoll";
        h.Frame();
        ThreadDispatcher::Instance();
        Tracker::Initialize();
        // Drops the events that set-up itself logged; the tests count events exactly.
        analytics->Clear();
    }
    // Returns copies in the order they were logged, so a result stays usable after
    // analytics->Clear(). No match gives an empty vector, so check the size before indexing.
    std::vector<testsupport::LoggedEvent> Named(const std::string& name) const {
        std::vector<testsupport::LoggedEvent> out;
        for (auto& e : analytics->Events())
            if (e.Name == name) out.push_back(e);
        return out;
    }
    static std::string Text(const testsupport::LoggedEvent& e, const std::string& param) {
        for (auto& p : e.Parameters)
            if (p.Name == param) return std::get<std::string>(p.Value);
        return "<none>";
    }
    // Counterpart of Text() for doubles. A missing parameter gives -1, which matches neither of
    // the values expected here (12000 and 0.012).
    static double Number(const testsupport::LoggedEvent& e, const std::string& param) {
        for (auto& p : e.Parameters)
            if (p.Name == param) return std::get<double>(p.Value);
        return -1;
    }
    static AdData Record(AdFormat format, std::string placement = "301") {
        AdData d;
        d.AdFormat = format;
        d.PlacementID = std::move(placement);
        d.AdID = "unit-1";
        return d;
    }
    // Amounts are given in dollars and stored in micros: 0.012 becomes 12000. The source "Max" is
    // what lets a record reach ad_impression; a test that wants the other route overwrites it.
    static AdData Paid(AdFormat format, double dollars) {
        AdData d = Record(format);
        d.RevenueMicros = dollars * 1000000;
        d.RevenueInitMicros = d.RevenueMicros;
        d.RevenueSource = "Max";
        d.AdSourceName = "TestNetwork";
        d.AdSourceID = "unit-1";
        d.PrecisionType = "exact";
        return d;
    }

    Harness h;
    std::shared_ptr<testsupport::RecordingAttribution> attribution = std::make_shared<testsupport::RecordingAttribution>();
};

// Each record carries placement 301, yet the event must name the placement belonging to the
// format, such as 300 for an interstitial.
TEST_F(AdTracking, LoadErrorsReportTheFormatsDefaultPlacementAndACutReason) {
    struct Case {
        AdFormat format;
        std::size_t reasonLength;
        std::string placement;
        std::size_t sentLength; // 0: "unknown"
    };
    // The lengths bracket the limit: 100 characters pass whole, while 101 and 150 are both cut to
    // 99. An empty reason is replaced by "unknown".
    const Case cases[] = {{AdFormat::Interstitial, 150, "300", 99}, {AdFormat::Interstitial, 100, "300", 100},
                          {AdFormat::Interstitial, 101, "300", 99},  {AdFormat::Rewarded, 0, "200", 0},
                          {AdFormat::Banner, 10, "100", 10},         {AdFormat::OpenAd, 10, "400", 10},
                          {AdFormat::Native, 10, "301", 10}};
    for (const Case& c : cases) {
        analytics->Clear();
        AdData d = Record(c.format, "301");
        d.ErrorReason = std::string(c.reasonLength, 'e');
        Tracker::OnAdErrorLoadEvent(d);
        auto events = Named("ad_error_load");
        ASSERT_EQ(events.size(), 1u);
        const std::string reason = c.sentLength ? std::string(c.sentLength, 'e') : "unknown";
        // Comparing the whole vector fixes the names, values and order of the parameters, and
        // rules out extra ones.
        EXPECT_EQ(events[0].Parameters, (std::vector<Parameter>{Parameter("error_reason", reason), Parameter("ad_unit_id", "unit-1"),
                                                                Parameter("placement_id", c.placement)}))
            << c.reasonLength;
        // The warning says "Load Reward error" for every format in the table, so its wording does
        // not tell which format failed.
        EXPECT_TRUE(h.Log().Contains("Load Reward error " + c.placement + " " + reason, LogType::Warning));
    }
}

// Raises the events through the static callback hub instead of calling the tracker, which shows
// that Initialize() subscribed the handlers.
TEST_F(AdTracking, HubEventsReachTheirHandlers) {
    AdData rewarded = Record(AdFormat::Rewarded, "201");
    VarkoAdsManagerCallbacks::Rewarded::OnRewardedClickedEvent.Invoke(rewarded);
    VarkoAdsManagerCallbacks::Rewarded::OnRewardedCompleteEvent.Invoke(rewarded);
    AdData shown = Record(AdFormat::Interstitial);
    // Longer than the 100 characters a load error may keep, so a cut on this path would show.
    shown.ErrorReason = std::string(150, 'x');
    VarkoAdsManagerCallbacks::Interstitial::OnInterstitialFailedToDisplayEvent.Invoke(shown);
    ASSERT_EQ(Named("ad_click_custom").size(), 1u);
    EXPECT_EQ(Text(Named("ad_click_custom")[0], "ad_format"), "rewarded");
    EXPECT_EQ(Text(Named("ad_click_custom")[0], "placement_id"), "201");
    ASSERT_EQ(Named("ad_reward_completion").size(), 1u);
    EXPECT_EQ(Text(Named("ad_reward_completion")[0], "placement_id"), "201");
    ASSERT_EQ(Named("ad_error_show").size(), 1u);
    EXPECT_EQ(Text(Named("ad_error_show")[0], "error_reason").size(), 150u) << "display errors are not cut";
    // Wrapped in std::string so that the text is compared and not the pointer.
    EXPECT_EQ(Tracker::ConverAdFormatToParamValue(AdFormat::CollasibleBanner), std::string("banner"));
    // Formats without a parameter value yield a null pointer, so a caller must test the result
    // before building a string from it.
    EXPECT_EQ(Tracker::ConverAdFormatToParamValue(AdFormat::InterstitialSplash), nullptr);
}

// One callback has four effects: the revenue event, the impression event and the stored counter,
// and one frame later the attribution report.
TEST_F(AdTracking, APaidImpressionLogsRevenueImpressionAndAttributionNextFrame) {
    VarkoAdsManagerCallbacks::Interstitial::OnInterstitialPaidEvent.Invoke(Paid(AdFormat::Interstitial, 0.012));
    auto paid = Named("paid_ad_interstitial");
    ASSERT_EQ(paid.size(), 1u);
    // The same payment appears in two units: 12000 micros here and 0.012 dollars in ad_impression
    // below.
    EXPECT_DOUBLE_EQ(Number(paid[0], "revenue_micros"), 12000);
    EXPECT_EQ(Text(paid[0], "revenue_source"), "Max");
    EXPECT_EQ(Text(paid[0], "revenue_booster_check"), "false");
    EXPECT_EQ(paid[0].Parameters.back().Name, "revenue_booster_check");
    auto impression = Named("ad_impression");
    ASSERT_EQ(impression.size(), 1u);
    // This event spells the format with a capital, unlike the lower-case "rewarded" that
    // ad_click_custom sends.
    EXPECT_EQ(Text(impression[0], "ad_format"), "Interstitial");
    EXPECT_EQ(Text(impression[0], "ad_platform"), "AppLovin");
    EXPECT_DOUBLE_EQ(Number(impression[0], "value"), 0.012);
    EXPECT_EQ(Text(impression[0], "currency"), "USD");
    EXPECT_TRUE(attribution->Calls("LogAdRevenue").empty()) << "the attribution report waits for the next frame";
    h.Frame();
    ASSERT_EQ(attribution->Calls("LogAdRevenue").size(), 1u);
    EXPECT_NE(attribution->Calls("LogAdRevenue")[0].find("USD 0.0120000"), std::string::npos)
        << attribution->Calls("LogAdRevenue")[0];
    EXPECT_EQ(PlayerPrefs::GetInt(Tracker::InterAdClosedTotal), 1);
}

// The tracker adds one to the stored total and then tests the new value: 4 becomes 5 and hits a
// milestone, while 5 becomes 6 and 24 becomes 25 without one.
TEST_F(AdTracking, MilestonesAtFiveTenFifteenAndTwentyOnly) {
    struct Case {
        int before;
        const char* milestone; // nullptr: none
    };
    const Case cases[] = {{4, "Camp_InterClose_5"}, {19, "Camp_InterClose_20"}, {24, nullptr}, {5, nullptr}};
    for (const Case& c : cases) {
        analytics->Clear();
        PlayerPrefs::SetInt(Tracker::InterAdClosedTotal, c.before);
        Tracker::OnInterstitialAdPaidEvent(Paid(AdFormat::Interstitial, 0.01));
        const std::string n = std::to_string(c.before + 1);
        // Keeps the milestone and InterClose events in logged order, so the comparison also
        // demands that the milestone comes first.
        std::vector<std::string> names;
        for (auto& e : analytics->Events())
            if (e.Name.rfind("Camp_", 0) == 0 || e.Name == "InterClose") names.push_back(e.Name);
        std::vector<std::string> expected;
        if (c.milestone) expected.push_back(c.milestone);
        expected.push_back("InterClose");
        EXPECT_EQ(names, expected) << n;
        EXPECT_EQ(Text(Named("InterClose")[0], "count"), n);
    }
    // Rewarded ads have their own counter: 9 becomes 10 here, whatever the interstitial total
    // above has reached.
    PlayerPrefs::SetInt(Tracker::RewardAdClosedTotal, 9);
    Tracker::OnRewardedAdPaidEvent(Paid(AdFormat::Rewarded, 0.02));
    EXPECT_EQ(Named("Camp_RewardedComplete_10").size(), 1u);
    EXPECT_EQ(Text(Named("RewardedComplete")[0], "count"), "10");
}

// Minus 0.000001 dollars is -1 micro, the smallest negative amount. The paid event and the counter
// still go ahead; only the impression and the revenue report are held back.
TEST_F(AdTracking, NegativeRevenueCountsButReportsNoImpressionNorRevenue) {
    h.Log().Clear();
    Tracker::OnInterstitialAdPaidEvent(Paid(AdFormat::Interstitial, -0.000001));
    // Attribution reports wait for a frame, so without this one the empty check below would prove
    // nothing.
    h.Frame();
    EXPECT_EQ(Named("paid_ad_interstitial").size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt(Tracker::InterAdClosedTotal), 1);
    EXPECT_TRUE(Named("ad_impression").empty());
    EXPECT_TRUE(attribution->Calls("LogAdRevenue").empty());
    EXPECT_EQ(h.Log().Count(LogType::Error), 1);
    EXPECT_TRUE(h.Log().Contains("MAX Ad revenue for placement 301 returned -1 due to an error.", LogType::Error));
}

TEST_F(AdTracking, RevenueNotFromTheMediationSdkGoesToAttributionInMicros) {
    AdData d = Paid(AdFormat::Banner, 0.5);
    // Any value other than "Max" would not do for ad_impression; this one sends the revenue to
    // attribution under "admob" and logs no impression event.
    d.RevenueSource = "unknown";
    Tracker::OnBannerAdPaidEvent(d);
    h.Frame();
    EXPECT_TRUE(Named("ad_impression").empty());
    ASSERT_EQ(attribution->Calls("LogAdRevenue").size(), 1u);
    EXPECT_NE(attribution->Calls("LogAdRevenue")[0].find("admob"), std::string::npos);
}

} // namespace
