// Cold start: wall time from starting the program to its first gameplay frame (the gameplay
// screen's "Load Level" line), headless on the real clock, on a warm data folder, with the local
// services (the test ad network included) answering at once. The startup screen's fades take
// 0.3 s of it by design. Also the first start of all, offline with an empty data folder and the
// shipped settings: the failed fetch costs the ads layer's whole FirebaseTimeout (5 s), then the
// level shows under the no-internet pop-up.
#include "Figures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The program built beside this benchmark.
std::filesystem::path Program() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "ragdoll";
}

// Seconds until the first gameplay frame; negative when it never came.
double StartOnce(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* out = popen(command.c_str(), "r");
    if (!out) return -1;
    double seconds = -1;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        if (seconds < 0 && std::string(line).rfind("Load Level ", 0) == 0)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    pclose(out);
    return seconds;
}

void BM_ColdStart(benchmark::State& state) {
    const std::filesystem::path program = Program();
    std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-bench-start-XXXXXX").string();
    if (!std::filesystem::exists(program) || !mkdtemp(pattern.data())) {
        state.SkipWithError("no program or no temporary folder");
        return;
    }
    // The shipped settings, but the test ad network answers at once and its splash ad closes at
    // once: what is timed is the start, not an ad's countdown.
    const std::filesystem::path settings = std::filesystem::path(pattern) / "settings.json";
    if (std::FILE* f = std::fopen(settings.c_str(), "w")) {
        std::fputs(R"({"remote_config_url": "file://config/remote_config.json", "firebase_available": true,
                       "test_ad_network": {"fill_rate": 1, "latency_s": 0, "countdown_s": 0}})",
                   f);
        std::fclose(f);
    }
    const std::string base = "'" + program.string() + "' --headless --online --config '" + settings.string() +
                             "' --data-dir '" + pattern + "/data'";
    // Warm: the data folder holds preferences, the event store and a fresh configuration fetch.
    if (StartOnce(base + " --seconds 2 2>&1") < 0) {
        state.SkipWithError("the warm-up run never reached the gameplay screen");
        return;
    }
    for (auto _ : state) {
        const double seconds = StartOnce(base + " --realtime --seconds 1.5 2>&1");
        if (seconds < 0) {
            state.SkipWithError("the gameplay screen never came");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OfflineFirstStart(benchmark::State& state) {
    const std::filesystem::path program = Program();
    std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-bench-offline-XXXXXX").string();
    if (!std::filesystem::exists(program) || !mkdtemp(pattern.data())) {
        state.SkipWithError("no program or no temporary folder");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        const std::string data = pattern + "/data" + std::to_string(run++);
        const double seconds =
            StartOnce("'" + program.string() + "' --headless --realtime --offline --seconds 8 --data-dir '" +
                      data + "' 2>&1");
        if (seconds < 0) {
            state.SkipWithError("the gameplay screen never came");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_OfflineFirstStart)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static bench::RegisterFigure offline("startup.offline_first_level_ms", "ms", [](const bench::Results& r) {
    return r.at("BM_OfflineFirstStart") / 1e6;
});

static bench::RegisterFigure f("startup.cold_start_ms", "ms",
                               [](const bench::Results& r) { return r.at("BM_ColdStart") / 1e6; });

} // namespace
