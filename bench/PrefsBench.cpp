// Cost of a durable preferences save (WAL, synchronous=FULL) of a typical small batch.
#include "Figures.h"

#include "platform/core/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using platform::PlayerPrefs;

// Ten keys changed per save: roughly what a level end writes (progress, counters, settings record).
void BM_PrefsSave10(benchmark::State& state) {
    char pattern[] = "/tmp/prefs-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::filesystem::path dir = pattern;
    if (!PlayerPrefs::Open(dir / "prefs.db")) {
        state.SkipWithError("cannot open the prefs file");
        std::filesystem::remove_all(dir);
        return;
    }
    const std::string settings(120, 's');
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 8; ++i)
            PlayerPrefs::SetInt("counter." + std::to_string(i), round + i);
        PlayerPrefs::SetFloat("volume", static_cast<float>(round % 100) / 100.0f);
        PlayerPrefs::SetString("USER_SETTING", settings + std::to_string(round));
        if (!PlayerPrefs::Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    // What stays in memory is clean, so the next Open of any file replaces it.
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave10)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

const bench::RegisterFigure SAVE_MS("prefs.save_ms", "ms",
                                    [](const bench::Results& r) { return r.at("BM_PrefsSave10") / 1e6; });

} // namespace
