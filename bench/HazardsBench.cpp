// The hazards headless at 1/60 s per frame, one frame timed at a time (game logic, physics,
// particles; no drawing): the stress scene Samples/HazardStress (the doll, a 6 x 8 brick wall
// brought down by the cannon and a gun firing for 10 s after the shot) as the p99 of its frames,
// and every hazard sample scene played for 6 s, the p99 of the worst one. The figures count the
// frame's CPU time on its own thread, median of several runs: on a shared machine the wall-clock
// p99 measures the other processes' bursts (it is kept as the wall_p99_us counter).
#include "Figures.h"

#include "game/hazards/CannonFire.h"

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

std::map<std::string, double>& HazardFigures() {
    static std::map<std::string, double> m;
    return m;
}

double HazardFigure(const std::string& name) {
    auto it = HazardFigures().find(name);
    if (it == HazardFigures().end()) throw std::runtime_error("not measured: " + name);
    return it->second;
}

double P99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(v.size() - 1) + 0.5))];
}

double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Microseconds of each of `frames` frames.
std::vector<double> TimeFrames(Harness& h, int frames, std::vector<double>* cpu = nullptr) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t = Clock::now();
        const double c = ThreadCpuUs();
        h.Frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
        if (cpu) cpu->push_back(ThreadCpuUs() - c);
    }
    return us;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each run's p99; the figure is the median run, so a burst of load from another process on the
// machine does not decide it.
void BM_HazardsStress(benchmark::State& state) {
    Screen::SetSize(540, 960);
    std::vector<double> runs, cpuRuns;
    for (auto _ : state) {
        Harness h;
        Resources::SetAssetRoot({});
        if (!h.LoadScene("Samples/HazardStress")) {
            state.SkipWithError("cannot load Samples/HazardStress");
            return;
        }
        GameObject* go = FindGameObject("Cannon");
        CannonFire* cannon = go ? go->GetComponent<CannonFire>() : nullptr;
        if (!cannon || !h.RunUntil([&] { return cannon->IsFired(); }, 5)) {
            state.SkipWithError("the cannon never fired");
            return;
        }
        std::vector<double> cpu;
        std::vector<double> us = TimeFrames(h, 600, &cpu);
        runs.push_back(P99(us));
        cpuRuns.push_back(P99(cpu));
        state.counters["p50_us"] = Median(us);
    }
    state.counters["wall_p99_us"] = Median(runs);
    HazardFigures()["stress_step_p99_us"] = Median(cpuRuns);
    Resources::UnloadUnusedAssets();
}
BENCHMARK(BM_HazardsStress)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HazardSampleFrames(benchmark::State& state) {
    Screen::SetSize(540, 960);
    const char* scenes[] = {"HazardFire",      "HazardGasDrum", "HazardCannon", "HazardGun",
                            "HazardMicrowave", "HazardSaw",     "HazardHammer", "HazardSwitch"};
    std::map<std::string, std::vector<double>> runs, cpuRuns;
    for (auto _ : state) {
        for (const char* name : scenes) {
            Harness h;
            Resources::SetAssetRoot({});
            if (!h.LoadScene(std::string("Samples/") + name)) {
                state.SkipWithError((std::string("cannot load Samples/") + name).c_str());
                return;
            }
            std::vector<double> cpu;
            runs[name].push_back(P99(TimeFrames(h, 360, &cpu)));
            cpuRuns[name].push_back(P99(cpu));
            Resources::UnloadUnusedAssets();
        }
    }
    double worst = 0, worstWall = 0;
    for (auto& [name, p99s] : cpuRuns) {
        state.counters[name] = Median(p99s);
        worst = std::max(worst, Median(p99s));
        worstWall = std::max(worstWall, Median(runs[name]));
    }
    state.counters["wall_p99_us"] = worstWall;
    HazardFigures()["frame_p99_us"] = worst;
}
BENCHMARK(BM_HazardSampleFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

const bench::RegisterFigure STRESS("hazards.stress_step_p99_us", "us",
                                   [](const bench::Results&) { return HazardFigure("stress_step_p99_us"); });
const bench::RegisterFigure FRAME("hazards.frame_p99_us", "us",
                                  [](const bench::Results&) { return HazardFigure("frame_p99_us"); });

} // namespace
