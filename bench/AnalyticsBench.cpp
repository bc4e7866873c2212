// Cost of analytics on the main thread (one LogEvent of three parameters through the gateway to
// the local event store) and the store's sustained write rate with its own batching and
// durability (WAL, synchronous=FULL, one transaction per batch).
#include "Figures.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/local/EventLog.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using platform::sdk::Parameter;

void BM_AnalyticsLogEvent3Params(benchmark::State& state) {
    platform::Harness h;
    platform::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    if (!h.RunUntil([] { return FirebaseManager::FirebaseReady(); }, 5.0)) {
        state.SkipWithError("firebase did not become ready");
        return;
    }
    std::int64_t i = 0;
    for (auto _ : state) {
        FirebaseManager::LogEvent(
            "level_complete",
            {Parameter("stage_id", ++i), Parameter("play_time_sec", 12.5), Parameter("result", "win")});
        // Keeps the queue at a game's depth: the writer's catching up is not the caller's cost.
        if ((i & 0xFFFF) == 0) {
            state.PauseTiming();
            platform::sdk::Sdk::Flush();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AnalyticsLogEvent3Params);

void BM_AnalyticsStoreMillionEvents(benchmark::State& state) {
    char pattern[] = "/tmp/events-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path dir = pattern;
    constexpr int EVENTS = 1000000;
    for (auto _ : state) {
        const auto file = dir / "events.db";
        platform::sdk::EventLog log([file](bool fresh, std::string* error) {
            return platform::sdk::OpenSqliteEventStore(file, fresh, error);
        });
        for (int i = 0; i < EVENTS; ++i) {
            log.Append(
                1714560000.0 + i * 0.001, platform::sdk::EventSource::Analytics, "level_complete",
                {Parameter("stage_id", i), Parameter("play_time_sec", 12.5), Parameter("result", "win")});
            // A producer faster than any game is held back so the queue stays bounded in memory.
            if ((i & 0x3FFF) == 0)
                while (log.Pending() > 200000)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!log.Flush()) state.SkipWithError("the store failed");
        log.Close();
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsStoreMillionEvents)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

const bench::RegisterFigure LOG_EVENT_NS("analytics.log_event_main_thread_ns", "ns",
                                         [](const bench::Results& r) {
                                             return r.at("BM_AnalyticsLogEvent3Params");
                                         });
const bench::RegisterFigure STORE_RATE("analytics.store_events_per_s", "events/s",
                                       [](const bench::Results& r) {
                                           return 1e6 / (r.at("BM_AnalyticsStoreMillionEvents") / 1e9);
                                       });

} // namespace
