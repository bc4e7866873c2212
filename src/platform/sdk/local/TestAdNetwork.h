// The local test ad network behind the mediation interface: it starts after its latency, fills
// loads after the latency at the configured rate (every load fails while the device is
// offline), reports revenue, and shows its ads, the consent dialog and the debugger through
// TestAdNetworkView. Time is the engine's real time (virtual when headless), so runs repeat.
//
// Supports: interstitial, rewarded and app-open loads with a fill rate per format, shows with a
// countdown and a share that fail to display, a rewarded ad's reward at the countdown's end, late
// or never, clicks (a tap on the card or a banner), banners at their anchor with refreshes and
// an expanded state, consent geography and a flow with accept and decline, the debugger.
// Does not: native ads, rewarded interstitials, the SDK's placement names beyond the card.
//
// Calls on the main thread; Tick once a frame on the main thread. Every handler runs on the
// network's worker thread, as a real SDK's do; while one is pending it holds the virtual clock,
// so a headless frame never starts before the callbacks due in the previous one have run.
#pragma once

#include "platform/core/AppSettings.h"
#include "platform/sdk/Mediation.h"
#include "platform/sdk/local/TaskThread.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::sdk {

class TestAdNetwork final : public Mediation {
public:
    static constexpr const char* NETWORK_NAME = "TestNetwork";

    static std::shared_ptr<TestAdNetwork> Create(const TestAdNetworkSettings& settings);
    // The latest network made, while it lives (the view draws it).
    static std::shared_ptr<TestAdNetwork> Live();
    explicit TestAdNetwork(TestAdNetworkSettings settings);
    ~TestAdNetwork() override;

    void SetUserId(const std::string& userId) override;
    void AddInitializationCompleteHandler(InitHandler handler) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized.load(std::memory_order_acquire); }
    ConsentGeography ConsentFlowUserGeography() const override;
    void ShowCmpForExistingUser(ConsentCompletion completion) override;
    void ShowMediationDebugger() override;
    void AddAdEventHandler(MediationAdFormat format, EventHandler handler) override;
    void LoadAd(MediationAdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(MediationAdFormat format, const std::string& adUnitId) const override;
    void ShowAd(MediationAdFormat format, const std::string& adUnitId, const std::string& placement = {}) override;
    void CreateBanner(const std::string& adUnitId, BannerAnchor anchor) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    BannerLayout GetBannerLayout(const std::string& adUnitId) const override;
    float ScreenDensity() const override { return 1; }

    // Main thread, once a frame, with the engine's real time in seconds.
    void Tick(double now);

    // What covers the screen now.
    enum class OverlayKind { None, FullScreen, Consent, Debugger };
    struct Overlay {
        OverlayKind Kind = OverlayKind::None;
        std::string Title;              // "Interstitial", "Consent", ...
        std::vector<std::string> Lines; // format, ad unit, countdown; or unit statuses
        double Remaining = 0;           // seconds of countdown left
    };
    Overlay CurrentOverlay() const;
    // The close button (full-screen ads, debugger), or the consent dialog left without an answer.
    void CloseOverlay();
    // A tap on the full-screen card: the SDK reports a click on that ad. Nothing when none is up.
    void ClickOverlay();
    // The consent dialog's buttons: the answer is kept and the flow reports done either way.
    void AnswerConsent(bool accepted);
    // The last consent answer; none before one was given.
    std::optional<bool> ConsentAnswer() const { return _consent; }
    // A tap on a shown banner: the SDK reports a click on it.
    void ClickBanner(const std::string& adUnitId);
    struct ShownBanner {
        std::string AdUnitId;
        BannerLayout Layout;
    };
    std::vector<ShownBanner> VisibleBanners() const;

    const TestAdNetworkSettings& Settings() const { return _settings; }

private:
    enum class SlotState { Empty, Loading, Ready, Showing };
    struct Slot {
        SlotState State = SlotState::Empty;
    };
    struct Banner {
        BannerAnchor Anchor = BannerAnchor::BottomCenter;
        bool Adaptive = true;
        bool Loaded = false;
        bool Visible = false;
        bool Expanded = false;        // collapsible banners, until their countdown ends
        std::uint64_t Generation = 0; // a destroyed banner's late load result is dropped
    };
    struct Timed {
        double Due = 0;
        std::uint64_t Seq = 0;
        std::function<void()> Fire; // main thread
    };

    double Now() const;
    void After(double seconds, std::function<void()> fire);
    bool Fills(MediationAdFormat format); // the next load's outcome, spread evenly over its format's loads
    // A share `rate` of a sequence spread evenly: true for the n-th item (n counts up) when it
    // falls in the share.
    static bool InShare(double rate, std::uint64_t& n);
    void LoadBanner(const std::string& adUnitId, std::uint64_t generation);
    void ScheduleBannerRefresh(const std::string& adUnitId, std::uint64_t generation);
    void EmitReward(const std::string& adUnitId);
    std::string NextError();
    MediationAdInfo Info(MediationAdFormat format, const std::string& adUnitId) const;
    // To the worker thread: the handlers of the event's format.
    void Emit(MediationEvent event);
    void Deliver(std::function<void()> job);
    void OpenOverlay(OverlayKind kind, MediationAdFormat format, std::string adUnitId);

    TestAdNetworkSettings _settings;
    double _lastNow = 0;

    // Main thread only.
    std::map<std::pair<MediationAdFormat, std::string>, Slot> _slots;
    std::map<std::string, Banner> _banners;
    std::uint64_t _bannerGeneration = 0;
    std::vector<Timed> _timed;
    std::uint64_t _seq = 0;
    std::map<MediationAdFormat, std::uint64_t> _loads;
    std::uint64_t _failures = 0, _shows = 0, _rewardedShows = 0;
    std::optional<bool> _consent;
    bool _initStarted = false;
    struct OpenOverlayState {
        OverlayKind Kind = OverlayKind::None;
        MediationAdFormat Format = MediationAdFormat::Interstitial;
        std::string AdUnitId;
        std::string Placement;
        double OpenedAt = 0;
        bool CountdownDone = false;
        bool Grants = true; // a rewarded ad that reports its reward
        ConsentCompletion Consent;
    } _overlay;

    // Read by the worker thread.
    mutable std::mutex _handlersLock;
    std::vector<InitHandler> _initHandlers;
    std::map<MediationAdFormat, std::vector<EventHandler>> _handlers;
    std::atomic<bool> _initialized{false};

    TaskThread _worker; // last: joins before anything else goes
};

} // namespace platform::sdk
