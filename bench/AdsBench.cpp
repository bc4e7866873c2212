// How soon a mediation callback reaches the main thread: frames between the test ad network's
// callback on its worker thread and the dispatcher running the posted work on the main thread
// (ads.callback_to_main_frames, the worst of many loads; goal <= 1), and the cost of one
// post-and-drain round trip through the dispatcher.
#include "Figures.h"

#include "VarkoGames/VarkoAdsManager/ThreadDispatcher.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/sdk/local/TestAdNetwork.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::uint64_t> g_frameInProgress{0};
double g_worstFrames = -1;

// Marks the frame being run, for the worker thread to read.
class AdsBenchFrameMark final : public platform::Component {
public:
    void Update() override { g_frameInProgress.store(platform::Time::FrameCount()); }
};

void BM_AdsCallbackToMainFrames(benchmark::State& state) {
    for (auto _ : state) {
        platform::Harness h;
        platform::GameObject::Create("Mark")->AddComponent<AdsBenchFrameMark>();
        ThreadDispatcher::Instance();
        platform::TestAdNetworkSettings settings;
        settings.latency_s = 0.05;
        auto network = platform::sdk::TestAdNetwork::Create(settings);
        std::uint64_t worst = 0;
        int handled = 0;
        network->AddAdEventHandler(platform::sdk::MediationAdFormat::Interstitial,
                                   [&](const platform::sdk::MediationEvent&) {
                                       const std::uint64_t at = g_frameInProgress.load();
                                       ThreadDispatcher::ExecuteOnMainThread([&, at] {
                                           worst = std::max(worst, platform::Time::FrameCount() - at);
                                           ++handled;
                                       });
                                   });
        constexpr int LOADS = 200;
        for (int i = 0; i < LOADS; ++i) {
            network->LoadAd(platform::sdk::MediationAdFormat::Interstitial, "unit-" + std::to_string(i % 7));
            h.Frames(1 + i % 5);
            // A unit that filled is shown and closed so it can load again.
            network->ShowAd(platform::sdk::MediationAdFormat::Interstitial, "unit-" + std::to_string(i % 7));
            network->CloseOverlay();
        }
        h.Frames(10);
        if (handled == 0) {
            state.SkipWithError("no callback reached the main thread");
            return;
        }
        g_worstFrames = std::max(g_worstFrames, static_cast<double>(worst));
    }
}
BENCHMARK(BM_AdsCallbackToMainFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AdsDispatcherRoundTrip(benchmark::State& state) {
    platform::Harness h;
    int ran = 0;
    for (auto _ : state) {
        ThreadDispatcher::ExecuteOnMainThread([&ran] { ++ran; });
        ThreadDispatcher::Drain();
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_AdsDispatcherRoundTrip);

const bench::RegisterFigure CALLBACK_FRAMES("ads.callback_to_main_frames", "frames",
                                            [](const bench::Results&) { return g_worstFrames; });
const bench::RegisterFigure ROUND_TRIP("ads.dispatcher_round_trip_ns", "ns", [](const bench::Results& r) {
    auto it = r.find("BM_AdsDispatcherRoundTrip");
    return it == r.end() ? -1 : it->second;
});

} // namespace

// ---- ads.show_overhead_ms ------------------------------------------------------------------------
// From ShowInterstitial on a loaded slot to the displayed event handled on the main thread, on
// the engine clock of a 60 FPS device (goal <= one frame, 16.7 ms), worst of many shows; and the
// wall time the same path costs the main thread.

#include "VarkoGames/VarkoAdsManager/AdsRemoteConfigManager.h"
#include "VarkoGames/VarkoAdsManager/MaxAdsManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"
#include "platform/sdk/Sdk.h"

#include <chrono>

namespace {

double g_worstShowMs = -1;

void BM_AdsShowOverhead(benchmark::State& state) {
    using namespace VarkoGames::VarkoAdsManager::API;
    for (auto _ : state) {
        platform::Harness h;
        platform::TestAdNetworkSettings settings;
        settings.latency_s = 0.05;
        settings.countdown_s = 0.1;
        settings.autoClose = true;
        auto network = platform::sdk::TestAdNetwork::Create(settings);
        platform::sdk::Sdk::Use(network);
        AdsRemoteConfigManager::TIME_BETWEEN_INTER_SEC = 0; // one show after another
        VarkoAdsManager::Instance();
        AbstractInterstitial* inter = MaxAdsManager::Instance()->adComponents.interstitialAd.Get();
        if (!inter) {
            state.SkipWithError("the network template has no interstitial controller");
            return;
        }
        double shownAt = 0, worst = 0;
        int displayed = 0;
        VarkoAdsManagerCallbacks::Interstitial::OnInterstitialDisplayedEvent.Add([&](const AdData&) {
            worst = std::max(worst, platform::Time::RealtimeSinceStartupAsDouble() - shownAt);
            ++displayed;
        });
        inter->PreloadInterstitial();
        constexpr int SHOWS = 50;
        for (int i = 0; i < SHOWS; ++i) {
            if (!h.RunUntil([&] { return inter->IsInterstitialReadyToShow({}) && !inter->IsShowingInter(); }, 5)) break;
            shownAt = platform::Time::RealtimeSinceStartupAsDouble();
            const int before = displayed;
            inter->ShowInterstitial("301", [] {});
            h.RunUntil([&] { return displayed > before; }, 1);
        }
        AdsRemoteConfigManager::TIME_BETWEEN_INTER_SEC = 20;
        if (displayed < SHOWS) {
            state.SkipWithError("not every show reached the main thread");
            return;
        }
        g_worstShowMs = std::max(g_worstShowMs, worst * 1000.0);
    }
}
BENCHMARK(BM_AdsShowOverhead)->Iterations(3)->Unit(benchmark::kMillisecond);

const bench::RegisterFigure SHOW_OVERHEAD("ads.show_overhead_ms", "ms", [](const bench::Results&) { return g_worstShowMs; });

} // namespace
