/*
 * Starts the AppsFlyerWrapper component on top of recording doubles and compares the text lines
 * that the attribution double collects. The fixture registers the doubles, a test makes a wrapper,
 * and the next harness frame runs its start-up. After that the tests call the static tracking
 * functions and read the resulting calls back through Calls. The uninstall token tests also need a
 * FirebaseManager, whose dependency check they answer by hand, because the token waits for
 * Firebase to be ready.
 */
#include "Tessarine/AppsFlyerUtils/AppsFlyerWrapper.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace Tessarine::AppsFlyerWrapperNS;
using platform::sdk::Sdk;

namespace {

class AppsFlyerWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The debug flag is static state on Application, so its old value is kept here and put
        // back in TearDown.
        _wasDebug = Application::IsDebugBuild();
        Application::SetDebugBuild(true);
        // The doubles are registered before a test creates a wrapper, so that the calls made
        // during start-up already land in them.
        Sdk::Use(attribution);
        Sdk::Use(app);
        Sdk::Use(messaging);
    }
    void TearDown() override { Application::SetDebugBuild(_wasDebug); }

    // The fields are filled in after AddComponent but before a frame has run, which is early
    // enough because Start only runs in a frame. The caller has to run that frame; passing false
    // leaves start-up to an explicit Initialize call.
    AppsFlyerWrapper* MakeWrapper(bool automatic = true) {
        auto* w = GameObject::Create("AppsFlyerWrapper")->AddComponent<AppsFlyerWrapper>();
        w->initializeAutomatically = automatic;
        w->devKey = "dev-key";
        w->appID = "com.studio.ragdoll";
        return w;
    }
    void Started() {
        MakeWrapper();
        h.Frame(); // Start
    }

    // Hands out one token per listener, on the calling thread.
    class OneTokenMessaging final : public platform::sdk::Messaging {
    public:
        void AddTokenReceivedListener(std::function<void(const std::string&)> listener) override {
            // The token arrives before the registration returns, so a wait seen in a test comes
            // from Firebase readiness and not from messaging.
            listener("tok-1");
        }
    };

    Harness h;
    std::shared_ptr<testsupport::RecordingAttribution> attribution =
        std::make_shared<testsupport::RecordingAttribution>();
    std::shared_ptr<testsupport::ScriptedFirebaseApp> app =
        std::make_shared<testsupport::ScriptedFirebaseApp>();
    std::shared_ptr<OneTokenMessaging> messaging = std::make_shared<OneTokenMessaging>();

private:
    bool _wasDebug = false;
};

TEST_F(AppsFlyerWrapperTest, StartsTheSdkInOrder) {
    Started();
    EXPECT_TRUE(AppsFlyerWrapper::Initialized());
    // The whole recording is compared, so an extra, missing or reordered call fails the test. The
    // double writes the key only as key=set, which leaves the log as the one place to search for
    // its text.
    EXPECT_EQ(attribution->Calls(),
              (std::vector<std::string>{
                  "SetIsDebug true", "InitSdk key=set app=com.studio.ragdoll listener=yes", "Connector Init",
                  "Connector Sandbox true", "Connector AutoLog 3", "Connector Listeners", "Connector Build",
                  "Connector Observe", "SetAdRevenueDebug", "StartAdRevenue", "StartSdk"}));
    EXPECT_FALSE(h.Log().ContainsSubstring("dev-key")) << "the key is never logged";
}

TEST_F(AppsFlyerWrapperTest, AFailingPurchaseConnectorIsReportedAndStartUpGoesOn) {
    // The switch must be set before Started, because the connector is built during start-up. The
    // exception is logged, yet StartSdk still follows once and the wrapper counts as initialized.
    attribution->FailConnector = true;
    Started();
    EXPECT_TRUE(h.Log().Contains("no billing service", LogType::Exception));
    EXPECT_TRUE(h.Log().Contains("AppsFlyer purchase connector failed to start", LogType::Log));
    EXPECT_EQ(attribution->Calls("StartSdk").size(), 1u);
    EXPECT_TRUE(AppsFlyerWrapper::Initialized());
}

TEST_F(AppsFlyerWrapperTest, AdMobMicrosAreReportedInUnitsWithSevenDecimals) {
    Started();
    // The amount is in millionths: 1250 / 1,000,000 = 0.00125, written with seven decimals as
    // 0.0012500. The empty event name falls back to show_ad.
    AppsFlyerWrapper::TrackRevenueAdmob(1250, "USD", "",
                                        {{"ad_unit_id", "301"}, {"precision_type", "estimated"}});
    EXPECT_EQ(
        attribution->Calls("LogAdRevenue"),
        std::vector<std::string>{"LogAdRevenue admob GoogleAdMob USD 0.0012500 {ad_unit_id=301,"
                                 "af_content_type=admob_revenue,af_quantity=1,precision_type=estimated}"});
    // The event repeats the caller's extras but carries currency and revenue as entries of its
    // own, while the ad revenue call passes them outside the braces.
    EXPECT_EQ(attribution->Calls("SendEvent"),
              std::vector<std::string>{
                  "SendEvent show_ad {ad_unit_id=301,af_content_type=admob_revenue,af_currency=USD,"
                  "af_quantity=1,precision_type=estimated,revenue=0.0012500}"});
    EXPECT_TRUE(h.Log().Contains("AppsFlyer tracked 0.0012500 USD", LogType::Log));
}

TEST_F(AppsFlyerWrapperTest, MaxRevenueIsInUnitsAndLoggedInItsDefaultText) {
    Started();
    // Here the amount is already in units, so 0.25 is not divided. The service receives 0.2500000,
    // the console line keeps the short 0.25, and the given name max_paid replaces show_ad.
    AppsFlyerWrapper::TrackRevenueMAX(0.25, "USD", "max_paid");
    EXPECT_EQ(attribution->Calls("LogAdRevenue"),
              std::vector<std::string>{
                  "LogAdRevenue max AppLovinMax USD 0.2500000 {af_content_type=max_revenue,af_quantity=1}"});
    EXPECT_EQ(attribution->Calls("SendEvent"),
              std::vector<std::string>{
                  "SendEvent max_paid {af_content_type=max_revenue,af_currency=USD,af_quantity=1,"
                  "revenue=0.2500000}"});
    EXPECT_TRUE(h.Log().Contains("AppsFlyer tracked 0.25 USD", LogType::Log));
}

TEST_F(AppsFlyerWrapperTest, WithoutRevenueEventsOnlyTheModuleIsTold) {
    Started();
    // The flag is changed after start-up, which shows that it is consulted when revenue is tracked
    // and not only when the wrapper starts.
    AppsFlyerWrapper::logAdRevenueAsEvent = false;
    AppsFlyerWrapper::TrackRevenueAdmob(1000000, "USD");
    EXPECT_EQ(attribution->Calls("LogAdRevenue").size(), 1u);
    EXPECT_TRUE(attribution->Calls("SendEvent").empty());
}

TEST_F(AppsFlyerWrapperTest, ACallerKeyClashingWithTheReportsOwnIsRefused) {
    Started();
    // Both extras collide with entries the report fills in itself. The report's values stay,
    // quantity 1 and 2,000,000 / 1,000,000 = 2.0000000, and two errors are logged for the two
    // refused keys.
    AppsFlyerWrapper::TrackRevenueAdmob(2000000, "USD", "", {{"af_quantity", "9"}, {"revenue", "999"}});
    EXPECT_EQ(attribution->Calls("SendEvent"),
              std::vector<std::string>{
                  "SendEvent show_ad {af_content_type=admob_revenue,af_currency=USD,af_quantity=1,"
                  "revenue=2.0000000}"});
    EXPECT_EQ(h.Log().Count(LogType::Error), 2);
}

TEST_F(AppsFlyerWrapperTest, EventsAndFocusLossBeforeStartUpSendNothing) {
    // With automatic start off, the frame leaves the wrapper uninitialized, so the event and the
    // focus loss that follow have nowhere to go.
    auto* wrapper = MakeWrapper(false);
    h.Frame();
    AppsFlyerWrapper::LogEvent("Hint_Tap");
    h.Focus(false);
    h.Frame();
    EXPECT_TRUE(attribution->Calls("SendEvent").empty());
    wrapper->Initialize();
    // Focus is given back first, so that the second loss is again a change from focused to
    // unfocused.
    h.Focus(true);
    h.Frame();
    h.Focus(false);
    h.Frame();
    // The single entry also proves that the earlier event and focus loss were dropped and not
    // queued for later. The braces hold one pair whose name and value are both empty.
    EXPECT_EQ(attribution->Calls("SendEvent"), std::vector<std::string>{"SendEvent in_background {=}"});
}

TEST_F(AppsFlyerWrapperTest, OneValueEventsCarryTheirTextAndNamesAreChecked) {
    Started();
    AppsFlyerWrapper::LogEvent("level_done", "level", 3);
    AppsFlyerWrapper::LogEvent("level_time", "seconds", 1.5);
    // A bad name is reported but does not stop the event. The message shows an empty param
    // although x was passed, so the check is given the event name alone.
    AppsFlyerWrapper::LogEvent("bad-name", "x", std::string("y"));
    EXPECT_EQ(attribution->Calls("SendEvent"),
              (std::vector<std::string>{"SendEvent level_done {level=3}",
                                        "SendEvent level_time {seconds=1.5}", "SendEvent bad-name {x=y}"}));
    EXPECT_TRUE(
        h.Log().Contains("Event 'bad-name' with param '' contains invalid characters", LogType::Exception));
}

TEST_F(AppsFlyerWrapperTest, ASecondWrapperGoesWithoutStartingTheSdkAgain) {
    Started();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> second(MakeWrapper()->GetGameObject());
    h.Frames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(attribution->Calls("InitSdk").size(), 1u);
}

TEST_F(AppsFlyerWrapperTest, ConversionDataReachesTheSdkLogOnTheMainThread) {
    Started();
    ASSERT_TRUE(attribution->Listener);
    // The callback is invoked directly, as the SDK would do it, and its result is held until the
    // next frame runs.
    attribution->Listener->onConversionDataSuccess(R"({"af_status":"Organic"})");
    EXPECT_TRUE(attribution->Calls("Log").empty()) << "not before the main thread takes it";
    h.Frame();
    EXPECT_EQ(attribution->Calls("Log"),
              std::vector<std::string>{R"(Log didReceiveConversionData {"af_status":"Organic"})"});
}

TEST_F(AppsFlyerWrapperTest, TheUninstallTokenIsHandedOverOnceFirebaseIsReady) {
    GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    Started();
    h.Frame();
    // Firebase has not answered yet, so the token is still held back even though the messaging
    // double would give it out at once.
    EXPECT_TRUE(attribution->Calls("UninstallToken").empty());
    app->Answer(platform::sdk::DependencyStatus::Available);
    h.Frames(2);
    EXPECT_EQ(attribution->Calls("UninstallToken"), std::vector<std::string>{"UninstallToken tok-1"});
    EXPECT_FALSE(h.Log().ContainsSubstring("tok-1"));
}

TEST_F(AppsFlyerWrapperTest, NoUninstallTokenWithoutFirebase) {
    GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    Started();
    // This status ends the check with Firebase unavailable, so frames go by without a token being
    // passed on.
    app->Answer(platform::sdk::DependencyStatus::UnavailableDisabled);
    h.Frames(2);
    EXPECT_TRUE(attribution->Calls("UninstallToken").empty());
}

} // namespace
