// The hazards headless at 1/60 s per frame, one frame timed at a time (game logic, physics,
// particles; no drawing): the stress scene Samples/HazardStress (the doll, a 6 x 8 brick wall
// brought down by the cannon and a gun firing for 10 s after the shot) as the p99 of its frames,
// and every hazard sample scene played for 6 s, the p99 of the worst one.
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

// Microseconds of each of `frames` frames.
std::vector<double> TimeFrames(Harness& h, int frames) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t = Clock::now();
        h.Frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
    }
    return us;
}

void BM_HazardsStress(benchmark::State& state) {
    Screen::SetSize(540, 960);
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
        HazardFigures()["stress_step_p99_us"] = P99(TimeFrames(h, 600));
    }
    Resources::UnloadUnusedAssets();
}
BENCHMARK(BM_HazardsStress)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HazardSampleFrames(benchmark::State& state) {
    Screen::SetSize(540, 960);
    const char* scenes[] = {"HazardFire", "HazardGasDrum", "HazardCannon", "HazardGun",
                            "HazardMicrowave", "HazardSaw", "HazardHammer", "HazardSwitch"};
    for (auto _ : state) {
        double worst = 0;
        for (const char* name : scenes) {
            Harness h;
            Resources::SetAssetRoot({});
            if (!h.LoadScene(std::string("Samples/") + name)) {
                state.SkipWithError((std::string("cannot load Samples/") + name).c_str());
                return;
            }
            const double p99 = P99(TimeFrames(h, 360));
            state.counters[name] = p99;
            worst = std::max(worst, p99);
            Resources::UnloadUnusedAssets();
        }
        HazardFigures()["frame_p99_us"] = worst;
    }
}
BENCHMARK(BM_HazardSampleFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

const bench::RegisterFigure STRESS("hazards.stress_step_p99_us", "us",
                                   [](const bench::Results&) { return HazardFigure("stress_step_p99_us"); });
const bench::RegisterFigure FRAME("hazards.frame_p99_us", "us",
                                  [](const bench::Results&) { return HazardFigure("frame_p99_us"); });

} // namespace
