// The local test ad network: its settings, loads after the latency at the fill rate, offline
// failures, shows with their countdown, reward and close, consent and start-up, callbacks on
// its worker thread, and its screens swallowing input.
#include "platform/sdk/local/TestAdNetwork.h"

#include "platform/core/AppSettings.h"
#include "platform/input/Fingers.h"
#include "platform/render/Screen.h"
#include "platform/sdk/local/TestAdNetworkView.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

using namespace platform;
using namespace platform::sdk;

namespace {

// Parses two valid documents into the same settings object, then a table of bad ones. The two good
// documents cover both shapes of fill_rate, a single number and a map by format, so a change to
// the parser must keep both working.
TEST(TestAdNetworkSettings, EveryKeyIsCheckedAndUnknownOnesAreRefused) {
    AppSettings s;
    std::string error;
    ASSERT_TRUE(AppSettings::Parse(R"({"test_ad_network": {"fill_rate": 0.5, "latency_s": 2, "errors": ["a", "b"],
        "revenue_usd": {"rewarded": 0.1}, "geography": "gdpr", "countdown_s": 4}})", s, error)) << error;
    EXPECT_DOUBLE_EQ(s.testAdNetwork.fill_rate, 0.5);
    EXPECT_DOUBLE_EQ(s.testAdNetwork.latency_s, 2);
    EXPECT_EQ(s.testAdNetwork.errors, (std::vector<std::string>{"a", "b"}));
    EXPECT_DOUBLE_EQ(s.testAdNetwork.revenue_usd.at("rewarded"), 0.1);
    // The document names a revenue for rewarded alone, so the interstitial value checked here is a
    // default. Giving one format merges into the defaults instead of replacing the whole map;
    // changing that default means changing this number.
    EXPECT_DOUBLE_EQ(s.testAdNetwork.revenue_usd.at("interstitial"), 0.012) << "formats not given keep theirs";
    EXPECT_EQ(s.testAdNetwork.geography, "gdpr");
    ASSERT_TRUE(AppSettings::Parse(R"({"test_ad_network": {"fill_rate": {"banner": 0, "rewarded": 0.5},
        "show_fail_rate": 0.25, "reward_rate": 0, "reward_delay_s": 1.5, "banner_refresh_s": 30,
        "banner_collapsible": true}})",
                                   s, error))
        << error;
    EXPECT_DOUBLE_EQ(s.testAdNetwork.FillRate("banner"), 0);
    EXPECT_DOUBLE_EQ(s.testAdNetwork.FillRate("rewarded"), 0.5);
    // The first document left a plain fill_rate of 0.5 in this same object. Getting 1 here shows
    // that a format left out of the map falls back to full fill and that the earlier 0.5 does not
    // carry over into the second parse.
    EXPECT_DOUBLE_EQ(s.testAdNetwork.FillRate("interstitial"), 1) << "a format not named fills";
    EXPECT_DOUBLE_EQ(s.testAdNetwork.show_fail_rate, 0.25);
    EXPECT_DOUBLE_EQ(s.testAdNetwork.reward_rate, 0);
    EXPECT_DOUBLE_EQ(s.testAdNetwork.reward_delay_s, 1.5);
    EXPECT_DOUBLE_EQ(s.testAdNetwork.banner_refresh_s, 30);
    EXPECT_TRUE(s.testAdNetwork.banner_collapsible);

    struct Case {
        const char* json;
        const char* error;
    };
    // Each message must match to the letter, starting with the dotted path of the offending key.
    // The cases cover unknown keys and formats, wrong JSON types (a quoted number, true for a
    // number, 1 for a boolean), an empty list, and values out of range. The 1e308 cases are still
    // finite doubles, so they have to be caught by the range check and not by a test for infinity.
    const Case cases[] = {
        {R"({"test_ad_network": {"fill": 1}})", "test_ad_network: unknown key 'fill'"},
        {R"({"test_ad_network": {"fill_rate": 1.5}})",
         "test_ad_network.fill_rate: expected a number from 0 to 1"},
        {R"({"test_ad_network": {"latency_s": "1"}})",
         "test_ad_network.latency_s: expected a number from 0 to 600"},
        {R"({"test_ad_network": {"errors": []}})",
         "test_ad_network.errors: expected a non-empty list of texts"},
        {R"({"test_ad_network": {"revenue_usd": {"native": 1}}})",
         "test_ad_network.revenue_usd: unknown format 'native' (banner, interstitial, rewarded, app_open)"},
        {R"({"test_ad_network": {"revenue_usd": {"banner": 1e308}}})",
         "test_ad_network.revenue_usd.banner: expected a number of 0 to 1000 dollars"},
        {R"({"test_ad_network": {"revenue_usd": {"rewarded": -1e308}}})",
         "test_ad_network.revenue_usd.rewarded: expected a number of 0 to 1000 dollars"},
        {R"({"test_ad_network": {"revenue_usd": {"app_open": "0.1"}}})",
         "test_ad_network.revenue_usd.app_open: expected a number of 0 to 1000 dollars"},
        {R"({"test_ad_network": {"geography": "eu"}})",
         R"(test_ad_network.geography: expected "gdpr", "other" or "unknown")"},
        {R"({"test_ad_network": 3})", "test_ad_network: expected an object"},
        {R"({"test_ad_network": {"fill_rate": {"video": 1}}})",
         "test_ad_network.fill_rate: unknown format 'video' (banner, interstitial, rewarded, app_open)"},
        {R"({"test_ad_network": {"fill_rate": {"banner": 2}}})",
         "test_ad_network.fill_rate.banner: expected a number from 0 to 1"},
        {R"({"test_ad_network": {"show_fail_rate": -1}})",
         "test_ad_network.show_fail_rate: expected a number from 0 to 1"},
        {R"({"test_ad_network": {"reward_delay_s": true}})",
         "test_ad_network.reward_delay_s: expected a number from 0 to 600"},
        {R"({"test_ad_network": {"banner_collapsible": 1}})",
         "test_ad_network.banner_collapsible: expected true or false"},
    };
    for (const Case& c : cases) {
        // A fresh object and a cleared error for each case, so that a message left by the previous
        // case cannot make this one pass.
        AppSettings bad;
        error.clear();
        EXPECT_FALSE(AppSettings::Parse(c.json, bad, error)) << c.json;
        EXPECT_EQ(error, c.error);
    }
}

// Builds a network on top of the harness and records its ad events as they arrive, so that a test
// can drive frames and then compare a list of short texts. A test calls Make before it touches
// net, since the fixture creates no network by itself.
class TestNetwork : public ::testing::Test {
protected:
    // The coordinates in the tests below are worked out for this size: {270, 480} is the centre,
    // and a banner 320 wide starts at x = 110.
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::Reset(); }
    void Make(double fill = 1, bool autoClose = true) {
        TestAdNetworkSettings s;
        s.fill_rate = fill;
        Make(s, autoClose);
    }
    // Overwrites latency, error texts, countdown, geography and autoClose whatever the caller
    // passed, so the tests can count on loads of 0.5 s and a countdown of 1 s. Rates, reward
    // timing and banner options pass through untouched. A second call replaces net but keeps the
    // events recorded so far.
    void Make(TestAdNetworkSettings s, bool autoClose) {
        s.latency_s = 0.5;
        s.errors = {"no fill A", "no fill B"};
        s.countdown_s = 1;
        s.geography = "gdpr";
        s.autoClose = autoClose;
        net = TestAdNetwork::Create(s);
        // App-open ads get no handler here, so a test for that format would record nothing until
        // it is added to this list.
        for (auto f : {MediationAdFormat::Interstitial, MediationAdFormat::Rewarded, MediationAdFormat::Banner})
            net->AddAdEventHandler(f, [this](const MediationEvent& e) {
                // The network calls this from its worker thread while the test thread reads the
                // list through Seen, hence the lock.
                std::lock_guard lock(m);
                events.push_back(e);
                threads.push_back(std::this_thread::get_id());
            });
    }
    // Turns the recorded events into texts, adding the error message when there is one: a failed
    // load with the message "no fill A" becomes "LoadFailed no fill A", a successful one just
    // "Loaded". Returns a copy, so the result does not change while a test compares it.
    std::vector<std::string> Seen() {
        std::lock_guard lock(m);
        std::vector<std::string> out;
        // Indexed by the numeric value of the event kind, so the names must stay in the order of
        // that enum. A kind added there needs its name here, or the lookup runs past the end.
        static const char* kinds[] = {"Loaded", "LoadFailed", "Displayed", "DisplayFailed", "Clicked",
                                      "Hidden", "RevenuePaid", "ReceivedReward", "Expanded", "Collapsed"};
        for (auto& e : events)
            out.push_back(std::string(kinds[int(e.Kind)]) + (e.Error.Message.empty() ? "" : " " + e.Error.Message));
        return out;
    }
    // Empties the events but leaves the thread ids, which go on collecting over the whole test.
    void ClearSeen() {
        std::lock_guard lock(m);
        events.clear();
    }
    TestAdNetworkView* View() { return h.GetEngine().GetSystem<TestAdNetworkView>(); }

    // Declared before net, so it is destroyed after it: the engine outlives the network that runs
    // on it.
    Harness h;
    std::shared_ptr<TestAdNetwork> net;
    // Guards events and threads; the consent dialog test also borrows it for its own list of
    // results.
    std::mutex m;
    std::vector<MediationEvent> events;
    std::vector<std::thread::id> threads;
};

// A rate plays out as a fixed pattern and not by chance: at 0.5 the first and third loads fail and
// the second and fourth fill. The failures take the configured error texts in turn, A and then B.
// That is what lets the test compare exact lists.
TEST_F(TestNetwork, LoadsAnswerAfterTheLatencyAtTheFillRateOnTheWorkerThread) {
    Make(0.5);
    for (const char* unit : {"u1", "u2", "u3", "u4"}) net->LoadAd(MediationAdFormat::Interstitial, unit);
    net->LoadAd(MediationAdFormat::Interstitial, "u1"); // already loading: no second answer
    // 0.45 s is just short of the 0.5 s latency, so nothing may have answered yet; the next 0.1 s
    // brings the total to 0.55 s and all four answers.
    h.RunFor(0.45);
    EXPECT_TRUE(Seen().empty());
    h.RunFor(0.1);
    h.Frame();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"LoadFailed no fill A", "Loaded", "LoadFailed no fill B", "Loaded"}));
    EXPECT_FALSE(net->IsAdReady(MediationAdFormat::Interstitial, "u1"));
    EXPECT_TRUE(net->IsAdReady(MediationAdFormat::Interstitial, "u2"));
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());

    ClearSeen();
    h.SetReachable(false);
    // u3 failed above, so it is free to be loaded again. Offline, the answer is the network
    // message and not the next text from the error list.
    net->LoadAd(MediationAdFormat::Interstitial, "u3");
    // Creating a banner starts its load without a LoadAd call, which is why two failures are
    // expected below.
    net->CreateBanner("b1", BannerAnchor::BottomCenter);
    h.RunFor(0.6);
    h.Frame();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"LoadFailed No network connection", "LoadFailed No network connection"}));
    h.SetReachable(true);
}

TEST_F(TestNetwork, ARewardedAdCoversTheScreenGrantsAtTheCountdownAndClosesItself) {
    Make();
    net->LoadAd(MediationAdFormat::Rewarded, "r1");
    h.RunFor(0.6);
    ASSERT_TRUE(net->IsAdReady(MediationAdFormat::Rewarded, "r1"));
    ClearSeen();
    net->ShowAd(MediationAdFormat::Rewarded, "r1");
    // Both reasons to refuse hold here, and the message expected below shows that the ad already
    // on screen is the one reported. The refusal must not disturb the rewarded ad.
    net->ShowAd(MediationAdFormat::Interstitial, "i1"); // nothing loaded, and one ad is up
    h.Frames(2);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"Displayed", "RevenuePaid", "DisplayFailed Another ad is showing"}));
    EXPECT_EQ(net->CurrentOverlay().Kind, TestAdNetwork::OverlayKind::FullScreen);
    EXPECT_TRUE(Fingers::IsOverGui({270, 480})) << "the game gets no fingers while the ad is up";
    EXPECT_NE(View()->CloseButton(), nullptr);
    // Just past the 1 s countdown. With autoClose on, the ad then grants its reward and closes
    // with no press.
    h.RunFor(1.05);
    h.Frame();
    EXPECT_EQ(Seen().back(), "Hidden");
    // The reward comes right before Hidden, so a game that settles up on close already knows
    // whether it was earned.
    EXPECT_EQ(Seen()[Seen().size() - 2], "ReceivedReward");
    EXPECT_EQ(net->CurrentOverlay().Kind, TestAdNetwork::OverlayKind::None);
    EXPECT_FALSE(Fingers::IsOverGui({270, 480}));
    // Showing uses the ad up; the unit has to be loaded again before another show.
    EXPECT_FALSE(net->IsAdReady(MediationAdFormat::Rewarded, "r1")) << "shown once";
}

TEST_F(TestNetwork, InTheWindowTheCloseButtonEndsTheAd) {
    Make(1, false);
    net->LoadAd(MediationAdFormat::Interstitial, "i1");
    h.RunFor(0.6);
    net->ShowAd(MediationAdFormat::Interstitial, "i1");
    // Three times the countdown: with autoClose off, the end of the countdown does not close the
    // ad.
    h.RunFor(3);
    EXPECT_EQ(net->CurrentOverlay().Kind, TestAdNetwork::OverlayKind::FullScreen) << "waits for the player";
    ASSERT_NE(View()->CloseButton(), nullptr);
    View()->CloseButton()->Press();
    h.Frames(2);
    EXPECT_EQ(Seen().back(), "Hidden");
    EXPECT_EQ(View()->CloseButton(), nullptr);
}

// Walks one network through its life in order: consent asked too early, start-up, consent online
// and offline, banner placement, and the debugger screen. Later steps build on earlier ones, so
// moving a block can change what the next one sees.
TEST_F(TestNetwork, StartUpConsentAndBanners) {
    Make();
    std::atomic<int> started{0};
    net->AddInitializationCompleteHandler([&] { ++started; });
    EXPECT_EQ(net->ConsentFlowUserGeography(), ConsentGeography::Unknown) << "not known before start-up";
    std::vector<bool> early;
    // Asked for before InitializeSdk, the flow still calls back, once and with an error, so a
    // caller waiting on it is not left hanging.
    net->ShowCmpForExistingUser([&](const std::optional<MediationErrorInfo>& e) { early.push_back(e.has_value()); });
    net->InitializeSdk();
    h.RunFor(0.6);
    h.Frame();
    EXPECT_EQ(started.load(), 1);
    EXPECT_EQ(early, std::vector<bool>{true}) << "an error before start-up";
    EXPECT_EQ(net->ConsentFlowUserGeography(), ConsentGeography::Gdpr);

    std::atomic<int> completed{0}, failed{0};
    // The completion adds to one of two counters, depending on whether it was given an error. The
    // next call, made offline, uses the same pair, so the totals tell the two flows apart.
    net->ShowCmpForExistingUser([&](const std::optional<MediationErrorInfo>& e) { ++(e ? failed : completed); });
    h.Frame();
    EXPECT_EQ(net->CurrentOverlay().Title, "Consent");
    // With autoClose on, the consent screen also ends by itself after the 1 s countdown and counts
    // as completed.
    h.RunFor(1.1);
    h.Frame();
    EXPECT_EQ(completed.load(), 1);
    EXPECT_EQ(failed.load(), 0);
    h.SetReachable(false);
    net->ShowCmpForExistingUser([&](const std::optional<MediationErrorInfo>& e) { ++(e ? failed : completed); });
    h.Frames(2);
    EXPECT_EQ(failed.load(), 1) << "offline the flow cannot be shown";
    h.SetReachable(true);

    net->CreateBanner("b1", BannerAnchor::TopCenter);
    net->SetBannerExtraParameter("b1", "adaptive_banner", "False");
    net->ShowBanner("b1");
    h.RunFor(0.6);
    h.Frame();
    ASSERT_EQ(net->VisibleBanners().size(), 1u);
    BannerLayout l = net->VisibleBanners()[0].Layout;
    EXPECT_FLOAT_EQ(l.width, 320);
    // Centred on a screen 540 wide: (540 - 320) / 2 = 110. The y axis points up, so a top banner
    // 50 high sits at 960 - 50 = 910.
    EXPECT_FLOAT_EQ(l.x, 110);
    EXPECT_FLOAT_EQ(l.y, 910);
    // Inside the safe area, clear of a notch (30 px) or a home bar (20 px).
    platform::Screen::SetSafeArea(platform::Rect(0, 20, platform::Screen::Width(), 960 - 50));
    // The safe area starts at 20 and is 910 high, so its top edge is at 930 and the banner's
    // bottom at 930 - 50 = 880. No frame runs after the change: the layout has to follow the
    // current safe area at once.
    EXPECT_FLOAT_EQ(net->GetBannerLayout("b1").y, 880);
    net->CreateBanner("b2", BannerAnchor::BottomCenter);
    // Asked for right after creation, before the load can answer, so a banner's layout must not
    // depend on it being filled.
    EXPECT_FLOAT_EQ(net->GetBannerLayout("b2").y, 20);
    // Removed before the debugger check, which expects the line for b1 to be the last one.
    net->DestroyBanner("b2");
    platform::Screen::ClearSafeArea();
    net->HideBanner("b1");
    EXPECT_TRUE(net->VisibleBanners().empty());

    net->ShowMediationDebugger();
    h.Frame();
    EXPECT_EQ(net->CurrentOverlay().Kind, TestAdNetwork::OverlayKind::Debugger);
    // Hiding takes the banner off the screen but keeps it: it is gone from VisibleBanners, yet
    // still listed here with its state.
    EXPECT_EQ(net->CurrentOverlay().Lines.back(), "banner b1: hidden");
    h.RunFor(1.1);
    EXPECT_EQ(net->CurrentOverlay().Kind, TestAdNetwork::OverlayKind::None);
}

// Fill per format, display failures, a tap on the card, the placement the binding passed.
TEST_F(TestNetwork, FillPerFormatShowFailuresClicksAndThePlacementOnTheCard) {
    TestAdNetworkSettings s;
    // Only banners are given a rate, so interstitials fall back to the general fill rate and load.
    s.fill_rate_by_format = {{"banner", 0}};
    // Follows the same fixed pattern as the fill rate: at 0.5 the first show works and the second
    // fails.
    s.show_fail_rate = 0.5;
    Make(s, false);
    net->CreateBanner("b1", BannerAnchor::BottomCenter);
    net->LoadAd(MediationAdFormat::Interstitial, "i1");
    h.RunFor(0.6);
    h.Frame();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"LoadFailed no fill A", "Loaded"})) << "banners fill nothing";

    ClearSeen();
    net->ShowAd(MediationAdFormat::Interstitial, "i1", "301");
    h.Frame();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"Displayed", "RevenuePaid"}));
    const auto lines = net->CurrentOverlay().Lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "placement 301"), lines.end());

    ClearSeen();
    h.Tap({270, 600}); // on the card, above its close button
    h.Frame();
    EXPECT_EQ(Seen(), std::vector<std::string>{"Clicked"});
    ASSERT_NE(View()->CloseButton(), nullptr) << "a click leaves the ad up";
    View()->CloseButton()->Press();
    // The first show used i1 up, so it needs a new load before the second show can reach the
    // display failure.
    net->LoadAd(MediationAdFormat::Interstitial, "i1");
    h.RunFor(0.6);
    // Drops the close and the load from the record, leaving the failed show alone to compare.
    ClearSeen();
    net->ShowAd(MediationAdFormat::Interstitial, "i1", "301");
    h.Frame();
    EXPECT_EQ(Seen(), std::vector<std::string>{"DisplayFailed Display failed"}) << "every second show fails";
    EXPECT_FALSE(net->IsAdReady(MediationAdFormat::Interstitial, "i1")) << "and is spent";
    EXPECT_EQ(net->CurrentOverlay().Kind, TestAdNetwork::OverlayKind::None);
}

// A reward reported at the end of the countdown, after the close, or not at all.
TEST_F(TestNetwork, RewardsComeAtTheEndLateOrNever) {
    struct Case {
        double rate, delay;
        std::vector<std::string> events;
    };
    // With the 1 s countdown, a delay of 0.8 s puts the reward at about 1.8 s, after Hidden. A
    // game must therefore accept a reward for an ad that has already closed, and must also cope
    // with none at all.
    const Case cases[] = {
        {1, 0, {"Displayed", "RevenuePaid", "ReceivedReward", "Hidden"}},
        {1, 0.8, {"Displayed", "RevenuePaid", "Hidden", "ReceivedReward"}},
        {0, 0, {"Displayed", "RevenuePaid", "Hidden"}},
    };
    for (const Case& c : cases) {
        TestAdNetworkSettings s;
        s.reward_rate = c.rate;
        s.reward_delay_s = c.delay;
        // A new network for each case, so that neither a loaded ad nor a running rate pattern
        // carries over from the one before.
        Make(s, true);
        net->LoadAd(MediationAdFormat::Rewarded, "r1");
        h.RunFor(0.6);
        ClearSeen();
        net->ShowAd(MediationAdFormat::Rewarded, "r1");
        // Long enough for the slowest case, 1 + 0.8 = 1.8 s, and for an unwanted late reward to
        // show up in the others.
        h.RunFor(2.1);
        h.Frame();
        EXPECT_EQ(Seen(), c.events) << "reward_rate " << c.rate << ", reward_delay_s " << c.delay;
    }
}

// Banners reload on the refresh interval while shown; a collapsible one opens expanded (taller)
// and folds back after the countdown.
TEST_F(TestNetwork, BannersRefreshWhileShownAndCollapsibleOnesExpandThenCollapse) {
    TestAdNetworkSettings s;
    s.banner_refresh_s = 2;
    s.banner_collapsible = true;
    Make(s, true);
    net->CreateBanner("b1", BannerAnchor::BottomCenter);
    net->ShowBanner("b1");
    h.RunFor(0.6);
    h.Frame();
    // The load answers at 0.5 s. A shown banner then reports its revenue and opens at 250 high;
    // unlike a full-screen ad it sends no Displayed.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"Loaded", "RevenuePaid", "Expanded"}));
    EXPECT_FLOAT_EQ(net->GetBannerLayout("b1").height, 250);
    // Now at about 1.6 s: the 1 s countdown that began with the fill at 0.5 s has run out.
    h.RunFor(1);
    h.Frame();
    EXPECT_EQ(Seen().back(), "Collapsed");
    EXPECT_FLOAT_EQ(net->GetBannerLayout("b1").height, 50);
    ClearSeen();
    // Now at about 2.7 s, past one 2 s refresh interval counted from the first fill.
    h.RunFor(1.1);
    h.Frame();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"Loaded", "RevenuePaid"})) << "refreshed, not expanded again";
    net->HideBanner("b1");
    ClearSeen();
    // More than two intervals pass while the banner is hidden, so a refresh timer that kept
    // running would be caught.
    h.RunFor(4.1);
    EXPECT_TRUE(Seen().empty()) << "no refresh while hidden";
    net->ShowBanner("b1");
    h.RunFor(2.1);
    h.Frame();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"Loaded", "RevenuePaid"}));
    ClearSeen();
    ASSERT_EQ(net->VisibleBanners().size(), 1u);
    // The folded banner covers x from 110 to 430 and y from 0 to 50, so this is its centre. Had it
    // expanded again, the point would hit it as well, so the tap says nothing about height.
    h.Tap({270, 25});
    h.Frame();
    EXPECT_EQ(Seen(), std::vector<std::string>{"Clicked"}) << "a tap on a banner";
}

// The consent dialog asks: either answer is kept and completes the flow without an error.
TEST_F(TestNetwork, TheConsentDialogRecordsAcceptOrDecline) {
    Make(1, false);
    // Start-up has to finish first; before it, the consent flow ends with an error and shows no
    // dialog.
    net->InitializeSdk();
    h.RunFor(0.6);
    EXPECT_FALSE(net->ConsentAnswer().has_value());
    // Both answers go through the same network. The second round shows that a recorded answer does
    // not skip the dialog and that a later decline replaces an earlier accept.
    for (const bool accept : {true, false}) {
        std::vector<bool> errors;
        // The completion refers to a list that lives for one round, so it has to run within the
        // frames stepped below, before the round ends.
        net->ShowCmpForExistingUser([&](const std::optional<MediationErrorInfo>& e) {
            std::lock_guard lock(m);
            errors.push_back(e.has_value());
        });
        h.Frame();
        ASSERT_EQ(View()->CloseButton(), nullptr) << "no close button: an answer";
        ASSERT_NE(View()->AcceptButton(), nullptr);
        (accept ? View()->AcceptButton() : View()->DeclineButton())->Press();
        h.Frames(2);
        std::lock_guard lock(m);
        // A single false means called once and without an error. Declining is an answer, not a
        // failure; the choice itself is read from ConsentAnswer.
        EXPECT_EQ(errors, std::vector<bool>{false}) << "done, either way";
        EXPECT_EQ(net->ConsentAnswer(), std::optional<bool>(accept));
        EXPECT_EQ(net->CurrentOverlay().Kind, TestAdNetwork::OverlayKind::None);
    }
}

} // namespace
