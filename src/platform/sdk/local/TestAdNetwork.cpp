/*
 * Simulates an ad network on a clock that Tick drives. Loads, start-up and banner refreshes queue
 * timed jobs; Tick runs the due ones, which change slots, banners or the overlay and emit events
 * that a worker passes to the registered handlers. A single overlay stands for a full-screen ad,
 * the consent form or the debugger, and its countdown runs from Tick as well. Outcomes follow
 * counters and configured rates, so equal runs give equal results. Only the handler lists and the
 * live pointer are locked; calls that touch the other state belong on the thread that calls Tick.
 */
#include "platform/sdk/local/TestAdNetwork.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/PendingIo.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::sdk {

// Besides being shown, these names are the keys for fill rates and revenue in the settings, so
// changing one breaks those lookups.
const char* MediationAdFormatName(MediationAdFormat format) {
    switch (format) {
    case MediationAdFormat::Banner: return "banner";
    case MediationAdFormat::Interstitial: return "interstitial";
    case MediationAdFormat::Rewarded: return "rewarded";
    case MediationAdFormat::AppOpen: return "app_open";
    }
    return "";
}

const char* ConsentGeographyName(ConsentGeography geography) {
    switch (geography) {
    case ConsentGeography::Gdpr: return "Gdpr";
    case ConsentGeography::Other: return "Other";
    default: return "Unknown";
    }
}

namespace {

std::mutex g_liveLock;
// Weak, so this pointer does not keep a network alive: Live returns null once the last owner has
// let go.
std::weak_ptr<TestAdNetwork> g_live;

const char* Title(MediationAdFormat format) {
    switch (format) {
    case MediationAdFormat::Interstitial: return "Interstitial";
    case MediationAdFormat::Rewarded: return "Rewarded";
    case MediationAdFormat::AppOpen: return "App open";
    default: return "Banner";
    }
}

const char* StateText(int state) {
    // Indexed by the numeric value of a SlotState, so the order must match that enum and state
    // must lie between 0 and 3.
    static const char* names[] = {"not loaded", "loading", "ready", "showing"};
    return names[state];
}

constexpr int OFFLINE_CODE = -1009;
constexpr int NO_FILL_CODE = 204;
constexpr int NOT_READY_CODE = -24;
constexpr int DISPLAY_FAILED_CODE = -23;
constexpr float EXPANDED_BANNER_HEIGHT = 250; // pixels, while a collapsible banner is open

} // namespace

std::shared_ptr<TestAdNetwork> TestAdNetwork::Create(const TestAdNetworkSettings& settings) {
    auto network = std::make_shared<TestAdNetwork>(settings);
    std::lock_guard lock(g_liveLock);
    // A later network takes over as the live one; an earlier one goes on working for those who
    // hold it.
    g_live = network;
    return network;
}

std::shared_ptr<TestAdNetwork> TestAdNetwork::Live() {
    std::lock_guard lock(g_liveLock);
    return g_live.lock();
}

TestAdNetwork::TestAdNetwork(TestAdNetworkSettings settings) : _settings(std::move(settings)) {}

TestAdNetwork::~TestAdNetwork() = default;

double TestAdNetwork::Now() const {
    // Without an engine the time of the last Tick stands in, so delays and countdowns still have a
    // clock to count from.
    return Engine::Current() ? Time::RealtimeSinceStartupAsDouble() : _lastNow;
}

void TestAdNetwork::After(double seconds, std::function<void()> fire) {
    // The due time is absolute, and the growing number keeps jobs with equal due times in the
    // order they were asked for.
    _timed.push_back({Now() + seconds, ++_seq, std::move(fire)});
}

// Item i is in when (i + 1) * rate passes a whole number that i * rate had not reached. With 0.25,
// items 0 to 2 stay below 1 and item 3 reaches it; with 0.5 the first is out and the second in.
// Rate 1 takes every item, rate 0 none. Each call advances n, so ask once per item.
bool TestAdNetwork::InShare(double rate, std::uint64_t& n) {
    // Evenly spread: with 0.25, every fourth item is in; no randomness, so runs repeat.
    const auto i = static_cast<double>(n++);
    // The small term lifts products that land just below a whole number, such as 0.29 * 100 giving
    // 28.999999999999996, which floor would otherwise take down to 28.
    return std::floor((i + 1) * rate + 1e-9) > std::floor(i * rate + 1e-9);
}

bool TestAdNetwork::Fills(MediationAdFormat format) {
    // Counted per format, so extra banner loads do not shift which interstitial loads get filled.
    return InShare(_settings.FillRate(MediationAdFormatName(format)), _loads[format]);
}

std::string TestAdNetwork::NextError() {
    const auto& errors = _settings.errors;
    // Walks the list in a circle, so two texts come as A, B, A. The counter is shared by the
    // formats, and an empty list does not advance it.
    return errors.empty() ? "No fill" : errors[_failures++ % errors.size()];
}

MediationAdInfo TestAdNetwork::Info(MediationAdFormat format, const std::string& adUnitId) const {
    MediationAdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.NetworkName = NETWORK_NAME;
    info.RevenuePrecision = "exact";
    auto it = _settings.revenue_usd.find(MediationAdFormatName(format));
    // A format without a revenue entry counts as 0 and does not fail.
    info.Revenue = it != _settings.revenue_usd.end() ? it->second : 0;
    return info;
}

void TestAdNetwork::Deliver(std::function<void()> job) {
    // Headless frames wait for the callback before the clock moves on (see the header).
    auto hold = std::make_shared<PendingIo::Token>(PendingIo::Begin("test ad network callback", 2.0));
    // The job runs later on the worker, so callers hand it copies of handlers and events, not
    // references to this object's state.
    _worker.Post([job = std::move(job), hold] {
        job();
        hold->End();
    });
}

// Handlers are copied under the lock and called without it, so one of them may register another
// without deadlocking. A handler added after this point misses the event. Events reach the
// handlers in the order of the Emit calls, as the worker runs its jobs in order.
void TestAdNetwork::Emit(MediationEvent event) {
    std::vector<EventHandler> handlers;
    {
        std::lock_guard lock(_handlersLock);
        auto it = _handlers.find(event.Format);
        if (it != _handlers.end()) handlers = it->second;
    }
    if (handlers.empty()) return;
    Deliver([handlers = std::move(handlers), event = std::move(event)] {
        for (const auto& h : handlers) h(event);
    });
}

// ---- start-up, consent, debugger ---------------------------------------------------------------

void TestAdNetwork::SetUserId(const std::string&) {}

void TestAdNetwork::AddInitializationCompleteHandler(InitHandler handler) {
    if (!handler) return;
    std::lock_guard lock(_handlersLock);
    _initHandlers.push_back(std::move(handler));
}

void TestAdNetwork::InitializeSdk() {
    // A repeated call is ignored, even while the first start-up is still under way.
    if (_initStarted) return;
    _initStarted = true;
    // The SDK starts offline too; only its loads need the network.
    After(_settings.latency_s, [this] {
        // Set before the handlers are queued, so they run with start-up already complete. The list
        // is read only now, which includes handlers added since InitializeSdk was called; one
        // added after this moment is not called.
        _initialized.store(true, std::memory_order_release);
        std::vector<InitHandler> handlers;
        {
            std::lock_guard lock(_handlersLock);
            handlers = _initHandlers;
        }
        if (handlers.empty()) return;
        Deliver([handlers = std::move(handlers)] {
            for (const auto& h : handlers)
                h();
        });
    });
}

ConsentGeography TestAdNetwork::ConsentFlowUserGeography() const {
    // Start-up must finish first, whatever the settings say. After it the text has to match
    // exactly: "GDPR" in capitals still gives Unknown.
    if (!IsInitialized()) return ConsentGeography::Unknown;
    if (_settings.geography == "gdpr") return ConsentGeography::Gdpr;
    if (_settings.geography == "other") return ConsentGeography::Other;
    return ConsentGeography::Unknown;
}

void TestAdNetwork::ShowCmpForExistingUser(ConsentCompletion completion) {
    // Failures are delivered through the worker like successes, so the completion does not run
    // inside this call. The reference capture is fine because fail is used only here, and the job
    // takes its own copy.
    auto fail = [this, &completion](int code, std::string message) {
        if (completion)
            Deliver([completion, code, message] { completion(MediationErrorInfo{code, message}); });
    };
    if (!IsInitialized()) return fail(-1, "The SDK is not initialised");
    if (Application::InternetReachability() == NetworkReachability::NotReachable)
        return fail(OFFLINE_CODE, "No network connection");
    if (_overlay.Kind != OverlayKind::None) return fail(-2, "Another screen is showing");
    OpenOverlay(OverlayKind::Consent, MediationAdFormat::Banner, {});
    // Assigned after OpenOverlay, which resets the whole overlay and would drop it. AnswerConsent
    // or CloseOverlay hands it on later.
    _overlay.Consent = std::move(completion);
}

void TestAdNetwork::ShowMediationDebugger() {
    if (_overlay.Kind == OverlayKind::None) OpenOverlay(OverlayKind::Debugger, MediationAdFormat::Banner, {});
}

void TestAdNetwork::AddAdEventHandler(MediationAdFormat format, EventHandler handler) {
    if (!handler) return;
    std::lock_guard lock(_handlersLock);
    _handlers[format].push_back(std::move(handler));
}

// ---- full-screen ads ---------------------------------------------------------------------------

void TestAdNetwork::LoadAd(MediationAdFormat format, const std::string& adUnitId) {
    // Creates an empty slot on the first request. A ready ad may be loaded again, and it then
    // counts as not ready until the new result arrives.
    Slot& slot = _slots[{format, adUnitId}];
    // One result per outstanding load; a shown ad cannot be reloaded until it closes.
    if (slot.State == SlotState::Loading || slot.State == SlotState::Showing) return;
    slot.State = SlotState::Loading;
    After(_settings.latency_s, [this, format, adUnitId] {
        Slot& s = _slots[{format, adUnitId}];
        if (s.State != SlotState::Loading) return;
        MediationEvent e;
        e.Format = format;
        e.AdUnitId = adUnitId;
        // Reachability is read when the load completes, not when it was asked for. Being offline
        // is decided before Fills, so such a load does not use up a place in the fill pattern.
        if (Application::InternetReachability() == NetworkReachability::NotReachable) {
            s.State = SlotState::Empty;
            e.Kind = MediationEventKind::LoadFailed;
            e.Error = {OFFLINE_CODE, "No network connection"};
        } else if (!Fills(format)) {
            s.State = SlotState::Empty;
            e.Kind = MediationEventKind::LoadFailed;
            e.Error = {NO_FILL_CODE, NextError()};
        } else {
            s.State = SlotState::Ready;
            e.Kind = MediationEventKind::Loaded;
            e.Info = Info(format, adUnitId);
        }
        Emit(std::move(e));
    });
}

bool TestAdNetwork::IsAdReady(MediationAdFormat format, const std::string& adUnitId) const {
    // Uses find, so asking about an unknown unit does not add a slot for it.
    auto it = _slots.find({format, adUnitId});
    return it != _slots.end() && it->second.State == SlotState::Ready;
}

void TestAdNetwork::ShowAd(MediationAdFormat format, const std::string& adUnitId, const std::string& placement) {
    MediationEvent e;
    e.Format = format;
    e.AdUnitId = adUnitId;
    auto it = _slots.find({format, adUnitId});
    // A refusal here leaves the slot as it is, so an ad blocked by another overlay stays ready for
    // a later try. It is not counted as a show either, so the failure pattern does not move.
    if (it == _slots.end() || it->second.State != SlotState::Ready || _overlay.Kind != OverlayKind::None) {
        e.Kind = MediationEventKind::DisplayFailed;
        e.Error = {NOT_READY_CODE, _overlay.Kind != OverlayKind::None ? "Another ad is showing" : "Ad not ready"};
        return Emit(std::move(e));
    }
    if (InShare(_settings.show_fail_rate, _shows)) {
        // Shown ads that fail are spent, as the SDK's are.
        it->second.State = SlotState::Empty;
        e.Kind = MediationEventKind::DisplayFailed;
        e.Error = {DISPLAY_FAILED_CODE, "Display failed"};
        return Emit(std::move(e));
    }
    it->second.State = SlotState::Showing;
    OpenOverlay(OverlayKind::FullScreen, format, adUnitId);
    // Has to follow OpenOverlay, which starts from a blank state; the same holds for Grants below.
    _overlay.Placement = placement;
    // The grant is settled when the ad opens, so CurrentOverlay can announce it from the start.
    // With a reward rate of 0.5, the first rewarded show pays nothing and the second does.
    if (format == MediationAdFormat::Rewarded)
        _overlay.Grants = InShare(_settings.reward_rate, _rewardedShows);
    e.Info = Info(format, adUnitId);
    e.Kind = MediationEventKind::Displayed;
    // Sent as a copy, because the same event goes out again as RevenuePaid with only its kind
    // changed.
    Emit(e);
    e.Kind = MediationEventKind::RevenuePaid;
    Emit(std::move(e));
}

void TestAdNetwork::OpenOverlay(OverlayKind kind, MediationAdFormat format, std::string adUnitId) {
    // Clears placement, grant, consent completion and countdown flag, so nothing of the previous
    // overlay carries over.
    _overlay = {};
    _overlay.Kind = kind;
    _overlay.Format = format;
    _overlay.AdUnitId = std::move(adUnitId);
    _overlay.OpenedAt = Now();
}

void TestAdNetwork::CloseOverlay() {
    // The state is moved out and cleared first, so the overlay already counts as closed while the
    // rest is handled.
    OpenOverlayState closing = std::move(_overlay);
    _overlay = {};
    switch (closing.Kind) {
    case OverlayKind::FullScreen: {
        // The ad is used up: the slot leaves Showing, and LoadAd accepts the unit again.
        _slots[{closing.Format, closing.AdUnitId}].State = SlotState::Empty;
        MediationEvent e;
        e.Kind = MediationEventKind::Hidden;
        e.Format = closing.Format;
        e.AdUnitId = closing.AdUnitId;
        e.Info = Info(closing.Format, closing.AdUnitId);
        // Without a reward delay the reward comes from Tick when the countdown ends, so an ad
        // closed before then gives none.
        Emit(std::move(e));
        // A late reward comes after the close, and may come later than the game waits for it.
        if (closing.Format == MediationAdFormat::Rewarded && closing.Grants && _settings.reward_delay_s > 0)
            After(_settings.reward_delay_s, [this, unit = closing.AdUnitId] { EmitReward(unit); });
        break;
    }
    case OverlayKind::Consent:
        // Left without an answer: the flow is done all the same, and no answer is kept.
        if (closing.Consent) Deliver([completion = std::move(closing.Consent)] { completion(std::nullopt); });
        break;
    default: break;
    }
}

void TestAdNetwork::ClickOverlay() {
    // Reports the click only; the ad stays open and its countdown goes on.
    if (_overlay.Kind != OverlayKind::FullScreen) return;
    MediationEvent e;
    e.Kind = MediationEventKind::Clicked;
    e.Format = _overlay.Format;
    e.AdUnitId = _overlay.AdUnitId;
    e.Info = Info(_overlay.Format, _overlay.AdUnitId);
    Emit(std::move(e));
}

void TestAdNetwork::AnswerConsent(bool accepted) {
    if (_overlay.Kind != OverlayKind::Consent) return;
    // Kept for the debugger screen. This is what sets an answer apart from CloseOverlay, which
    // completes the flow but leaves _consent as it was.
    _consent = accepted;
    ConsentCompletion completion = std::move(_overlay.Consent);
    _overlay = {};
    // Either answer completes the flow; only a flow that could not run reports an error.
    if (completion) Deliver([completion = std::move(completion)] { completion(std::nullopt); });
}

// Takes the unit as an argument because a delayed reward fires after the overlay, which held the
// unit, has been cleared.
void TestAdNetwork::EmitReward(const std::string& adUnitId) {
    MediationEvent e;
    e.Kind = MediationEventKind::ReceivedReward;
    e.Format = MediationAdFormat::Rewarded;
    e.AdUnitId = adUnitId;
    e.Info = Info(e.Format, adUnitId);
    Emit(std::move(e));
}

TestAdNetwork::Overlay TestAdNetwork::CurrentOverlay() const {
    Overlay o;
    o.Kind = _overlay.Kind;
    if (o.Kind == OverlayKind::None) return o;
    // Opened at 10 with a countdown of 5 and last ticked at 12.4, it has 2.6 left, shown as
    // "closes in 3 s". Rounding up keeps the text from reading 0 while time remains, and max stops
    // it going negative afterwards.
    o.Remaining = std::max(0.0, _overlay.OpenedAt + _settings.countdown_s - _lastNow);
    char countdown[32];
    std::snprintf(countdown, sizeof countdown, "%.0f", std::ceil(o.Remaining));
    switch (o.Kind) {
    case OverlayKind::FullScreen:
        o.Title = std::string("Test ad: ") + Title(_overlay.Format);
        o.Lines = {std::string("format ") + MediationAdFormatName(_overlay.Format),
                   "placement " + (_overlay.Placement.empty() ? std::string("(none given)") : _overlay.Placement),
                   "ad unit " + _overlay.AdUnitId,
                   o.Remaining > 0 ? std::string("closes in ") + countdown + " s" : "you may close it"};
        if (_overlay.Format == MediationAdFormat::Rewarded)
            o.Lines.push_back(!_overlay.Grants               ? "no reward for this one"
                              : _settings.reward_delay_s > 0 ? "reward after the close"
                              : o.Remaining > 0              ? "reward at the end"
                                                             : "reward granted");
        break;
    case OverlayKind::Consent:
        o.Title = "Consent";
        o.Lines = {"We and our partners use data to show ads.", std::string("region ") + _settings.geography,
                   "Accept or decline"};
        break;
    case OverlayKind::Debugger: {
        o.Title = "Mediation debugger";
        o.Lines.push_back(std::string("network ") + NETWORK_NAME + (IsInitialized() ? ", started" : ", not started"));
        // _consent has three states: empty until an answer is given, then true or false. The empty
        // test must come first, before the value is read.
        o.Lines.push_back(std::string("consent ") + (!_consent   ? "not answered"
                                                     : *_consent ? "accepted"
                                                                 : "declined"));
        for (const auto& [key, slot] : _slots)
            o.Lines.push_back(std::string(MediationAdFormatName(key.first)) + " " + key.second + ": " +
                              StateText(static_cast<int>(slot.State)));
        for (const auto& [unit, banner] : _banners)
            o.Lines.push_back("banner " + unit + ": " + (banner.Loaded ? (banner.Visible ? "shown" : "hidden") : "loading"));
        break;
    }
    default: break;
    }
    return o;
}

// ---- banners -----------------------------------------------------------------------------------

void TestAdNetwork::CreateBanner(const std::string& adUnitId, BannerAnchor anchor) {
    Banner& b = _banners[adUnitId];
    // Creating a unit that already exists starts it afresh, dropping its loaded, expanded and
    // adaptive state.
    b = Banner{};
    b.Anchor = anchor;
    // The number comes from one counter for the whole network, so a banner destroyed and created
    // again differs from its predecessor, and timers of the old one recognise that they are stale.
    b.Generation = ++_bannerGeneration;
    After(_settings.latency_s,
          [this, adUnitId, generation = b.Generation] { LoadBanner(adUnitId, generation); });
}

// A load of a banner, the first or a refresh; a destroyed or recreated banner's is dropped.
void TestAdNetwork::LoadBanner(const std::string& adUnitId, std::uint64_t generation) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end() || it->second.Generation != generation) return;
    MediationEvent e;
    e.Format = MediationAdFormat::Banner;
    e.AdUnitId = adUnitId;
    if (Application::InternetReachability() == NetworkReachability::NotReachable) {
        e.Kind = MediationEventKind::LoadFailed;
        e.Error = {OFFLINE_CODE, "No network connection"};
        // A failed load still arranges the next try. Loaded is left alone, so a banner whose
        // refresh fails keeps showing its earlier ad.
        ScheduleBannerRefresh(adUnitId, generation);
        return Emit(std::move(e));
    }
    if (!Fills(MediationAdFormat::Banner)) {
        e.Kind = MediationEventKind::LoadFailed;
        e.Error = {NO_FILL_CODE, NextError()};
        ScheduleBannerRefresh(adUnitId, generation);
        return Emit(std::move(e));
    }
    // Read before Loaded is set, because only the first successful load opens expanded; refreshes
    // do not unfold the banner again.
    const bool first = !it->second.Loaded;
    it->second.Loaded = true;
    e.Kind = MediationEventKind::Loaded;
    e.Info = Info(MediationAdFormat::Banner, adUnitId);
    Emit(e);
    e.Kind = MediationEventKind::RevenuePaid;
    Emit(e);
    if (_settings.banner_collapsible && first) {
        // Opens expanded over the game, and folds back to its strip after the countdown.
        it->second.Expanded = true;
        e.Kind = MediationEventKind::Expanded;
        Emit(e);
        // The banner may be destroyed or recreated during the countdown, so it is looked up again
        // and its generation compared before folding.
        After(_settings.countdown_s, [this, adUnitId, generation] {
            auto b = _banners.find(adUnitId);
            if (b == _banners.end() || b->second.Generation != generation || !b->second.Expanded) return;
            b->second.Expanded = false;
            MediationEvent collapsed;
            collapsed.Kind = MediationEventKind::Collapsed;
            collapsed.Format = MediationAdFormat::Banner;
            collapsed.AdUnitId = adUnitId;
            collapsed.Info = Info(MediationAdFormat::Banner, adUnitId);
            Emit(std::move(collapsed));
        });
    }
    ScheduleBannerRefresh(adUnitId, generation);
}

// Reloads a banner after the refresh interval, as the SDK does by itself; one that is not on
// screen then waits for the next interval.
void TestAdNetwork::ScheduleBannerRefresh(const std::string& adUnitId, std::uint64_t generation) {
    // An interval of 0 or less turns refreshing off, and with it the retry after a failed load.
    if (_settings.banner_refresh_s <= 0) return;
    After(_settings.banner_refresh_s, [this, adUnitId, generation] {
        auto it = _banners.find(adUnitId);
        if (it == _banners.end() || it->second.Generation != generation) return;
        // Waits another interval without loading, so a hidden banner earns no revenue and takes no
        // place in the fill pattern.
        if (!it->second.Visible) return ScheduleBannerRefresh(adUnitId, generation);
        LoadBanner(adUnitId, generation);
    });
}

void TestAdNetwork::ClickBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end() || !it->second.Loaded || !it->second.Visible) return;
    MediationEvent e;
    e.Kind = MediationEventKind::Clicked;
    e.Format = MediationAdFormat::Banner;
    e.AdUnitId = adUnitId;
    e.Info = Info(MediationAdFormat::Banner, adUnitId);
    Emit(std::move(e));
}

// Timers already queued for the banner stay queued; they find no entry, or another generation, and
// do nothing.
void TestAdNetwork::DestroyBanner(const std::string& adUnitId) { _banners.erase(adUnitId); }

void TestAdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    auto it = _banners.find(adUnitId);
    // Call after CreateBanner: unknown units are ignored and creation resets the flag. Only the
    // exact text "True" switches it on; "true" switches it off.
    if (it != _banners.end() && key == "adaptive_banner") it->second.Adaptive = value == "True";
}

void TestAdNetwork::ShowBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    // Independent of loading: a banner may be made visible before its ad arrives, and
    // VisibleBanners lists it once both hold.
    if (it != _banners.end()) it->second.Visible = true;
}

void TestAdNetwork::HideBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it != _banners.end()) it->second.Visible = false;
}

BannerLayout TestAdNetwork::GetBannerLayout(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return {};
    const Banner& b = it->second;
    const auto W = static_cast<float>(Screen::Width()), H = static_cast<float>(Screen::Height());
    BannerLayout l;
    // On a 1080 pixel wide screen a plain banner is 320 wide and centred at x = (1080 - 320) / 2 =
    // 380, while an adaptive one fills the width at x = 0. The minimum keeps a plain banner inside
    // narrower screens.
    l.width = b.Adaptive ? W : std::min(320.0f, W);
    l.height = b.Expanded ? EXPANDED_BANNER_HEIGHT : 50;
    switch (b.Anchor) {
    case BannerAnchor::TopLeft: case BannerAnchor::BottomLeft: l.x = 0; break;
    case BannerAnchor::TopRight: case BannerAnchor::BottomRight: l.x = W - l.width; break;
    default: l.x = (W - l.width) / 2; break;
    }
    // As a phone's banner does, it stands clear of the screen's rounded corners and home bar.
    const Rect safe = Screen::SafeArea();
    switch (b.Anchor) {
    case BannerAnchor::BottomLeft:
    case BannerAnchor::BottomCenter:
    case BannerAnchor::BottomRight:
        // y counts upwards: a bottom banner rests on yMin and a top one hangs from yMax. With yMax
        // at 1900, an expanded top banner of 250 starts at 1650 and so grows downwards.
        l.y = safe.yMin();
        break;
    case BannerAnchor::Centered: l.y = (H - l.height) / 2; break;
    default:
        l.y = safe.yMax() - l.height;
        break;
    }
    return l;
}

std::vector<TestAdNetwork::ShownBanner> TestAdNetwork::VisibleBanners() const {
    std::vector<ShownBanner> shown;
    for (const auto& [unit, b] : _banners)
        if (b.Loaded && b.Visible) shown.push_back({unit, GetBannerLayout(unit)});
    return shown;
}

// ---- the clock ---------------------------------------------------------------------------------

void TestAdNetwork::Tick(double now) {
    // Set before any job fires, so that without an engine their own delays count from this tick.
    _lastNow = now;
    // Due results in the order they were asked for; a result may schedule more (not run now).
    std::vector<Timed> due;
    // Due jobs are moved out before any runs, since a job may call After, and growing _timed
    // during this loop would invalidate the iterator.
    for (auto it = _timed.begin(); it != _timed.end();) {
        // The tolerance absorbs rounding: a job due at 0.1 + 0.2, stored as slightly more than
        // 0.3, still runs in a tick at 0.3.
        if (it->Due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = _timed.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
        return a.Due != b.Due ? a.Due < b.Due : a.Seq < b.Seq;
    });
    for (auto& t : due) t.Fire();

    // Looked at after the jobs, which may have changed things. CountdownDone lets the end of the
    // countdown act once per overlay, even if the overlay then stays open.
    if (_overlay.Kind == OverlayKind::None || _overlay.CountdownDone) return;
    if (now + 1e-9 < _overlay.OpenedAt + _settings.countdown_s) return;
    _overlay.CountdownDone = true;
    if (_overlay.Kind == OverlayKind::FullScreen && _overlay.Format == MediationAdFormat::Rewarded &&
        _overlay.Grants && _settings.reward_delay_s <= 0)
        EmitReward(_overlay.AdUnitId);
    // Comes after the reward, so with no reward delay ReceivedReward goes out before Hidden.
    if (_settings.autoClose) CloseOverlay();
}

} // namespace platform::sdk
