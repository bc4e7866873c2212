// Frames per second of whole frames drawn off screen on llvmpipe, at 540×960 and at a phone's
// 1080×1920 (at the tier the game would settle on there, and at high beside it): the
// Samples/RenderBench scene (a floor taking the shadows of 30 lit meshes from a 1024² map, a
// fountain of 200 particles, a HUD of 20 widgets), glFinish every frame, no read-back. Two
// llvmpipe threads on two pinned cores, as a phone-class budget.
#include "Figures.h"

#include "platform/core/Resources.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Pins the calling thread (and so the llvmpipe threads it creates) to its first two CPUs.
cpu_set_t PinToTwoCores() {
    cpu_set_t before;
    CPU_ZERO(&before);
    sched_getaffinity(0, sizeof before, &before);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < 2; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &two);
            ++n;
        }
    sched_setaffinity(0, sizeof two, &two);
    return before;
}

// How the tier of a run is set: forced, or as the game's adaptive rule would settle.
enum class Tier { High, Medium, Low, AsTheGameWouldChoose };

// 99th percentile of the frame times of the last run of each benchmark, in ms.
std::map<std::string, double>& P99() {
    static std::map<std::string, double> p;
    return p;
}
// The tier the adaptive rule settled on, per benchmark.
std::map<std::string, double>& Chosen() {
    static std::map<std::string, double> c;
    return c;
}

// Lets the game's own rule pick the tier on these frames: starts at high and runs until a whole
// window (and some) passes without a step down, or the lowest tier is reached.
QualityTier SettleTier(Harness& h) {
    RenderQuality& q = RenderSystem::Current()->Quality();
    q.StartAdaptive();
    auto since = std::chrono::steady_clock::now();
    QualityTier tier = q.Tier();
    for (int i = 0; i < 3000 && tier != QualityTier::Lowest; ++i) {
        h.Frame();
        Display::Device()->Finish();
        auto now = std::chrono::steady_clock::now();
        if (q.Tier() != tier) {
            tier = q.Tier();
            since = now;
        } else if (std::chrono::duration<double>(now - since).count() > RenderQuality::WINDOW + 0.5) {
            break;
        }
    }
    // Measured at that tier, without steps in the middle of the measurement.
    q.Force(tier);
    return tier;
}

void RenderScene(benchmark::State& state, const std::string& name, int width, int height, Tier mode) {
    setenv("LP_NUM_THREADS", "2", 0);
    cpu_set_t before = PinToTwoCores();
    // A fresh context so its rasteriser threads start on the pinned cores.
    Display::Close();
    std::string error;
    if (!Display::OpenOffscreen(width, height, &error)) {
        state.SkipWithError(error.c_str());
        sched_setaffinity(0, sizeof before, &before);
        return;
    }
    {
        Harness::Options options;
        options.openPrefs = false;
        Harness h(options);
        Resources::SetAssetRoot({});
        if (!h.LoadScene("Samples/RenderBench")) {
            state.SkipWithError("cannot load Samples/RenderBench");
        } else {
            Display::SetDrawEveryFrame(true);
            // Warm-up: shaders compile, meshes upload and the fountain fills up (2.5 s of play).
            h.Frames(150);
            Display::Device()->Finish();
            RenderQuality& quality = RenderSystem::Current()->Quality();
            if (mode == Tier::AsTheGameWouldChoose)
                Chosen()[name] = double(SettleTier(h));
            else
                quality.Force(mode == Tier::Low      ? QualityTier::Low
                              : mode == Tier::Medium ? QualityTier::Medium
                                                     : QualityTier::High);
            std::vector<double> ms;
            for (auto _ : state) {
                auto t0 = std::chrono::steady_clock::now();
                h.Frame();
                Display::Device()->Finish();
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            if (!ms.empty()) {
                std::sort(ms.begin(), ms.end());
                P99()[name] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
            }
            RenderFrame frame;
            RenderSystem::Current()->BuildFrame(frame);
            state.counters["meshes"] = double(frame.meshes.size());
            state.counters["billboards"] = double(frame.billboards.size());
            state.counters["ui_lists"] = frame.ui ? double(frame.ui->size()) : 0;
            state.counters["tier"] = double(quality.Tier());
            Display::SetDrawEveryFrame(false);
        }
    }
    Display::Close();
    sched_setaffinity(0, sizeof before, &before);
}

void BM_RenderOffscreenFrame540x960(benchmark::State& state) {
    RenderScene(state, "BM_RenderOffscreenFrame540x960", 540, 960, Tier::High);
}
BENCHMARK(BM_RenderOffscreenFrame540x960)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A phone's real portrait resolution, at the tier the game would settle on there.
void BM_RenderOffscreenFrame1080x1920(benchmark::State& state) {
    RenderScene(state, "BM_RenderOffscreenFrame1080x1920", 1080, 1920, Tier::AsTheGameWouldChoose);
}
BENCHMARK(BM_RenderOffscreenFrame1080x1920)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same at high, beside it.
void BM_RenderOffscreenFrame1080x1920High(benchmark::State& state) {
    RenderScene(state, "BM_RenderOffscreenFrame1080x1920High", 1080, 1920, Tier::High);
}
BENCHMARK(BM_RenderOffscreenFrame1080x1920High)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Medium and low, to name the highest tier at full render scale that holds 60 fps.
void BM_RenderOffscreenFrame1080x1920Medium(benchmark::State& state) {
    RenderScene(state, "BM_RenderOffscreenFrame1080x1920Medium", 1080, 1920, Tier::Medium);
}
BENCHMARK(BM_RenderOffscreenFrame1080x1920Medium)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_RenderOffscreenFrame1080x1920Low(benchmark::State& state) {
    RenderScene(state, "BM_RenderOffscreenFrame1080x1920Low", 1080, 1920, Tier::Low);
}
BENCHMARK(BM_RenderOffscreenFrame1080x1920Low)->Unit(benchmark::kMillisecond)->MinTime(2.0);

const bench::RegisterFigure OFFSCREEN_FPS("render.offscreen_fps_540x960", "fps", [](const bench::Results& r) {
    return 1e9 / r.at("BM_RenderOffscreenFrame540x960");
});
const bench::RegisterFigure PHONE_FPS("render.offscreen_fps_1080x1920", "fps", [](const bench::Results& r) {
    return 1e9 / r.at("BM_RenderOffscreenFrame1080x1920");
});
const bench::RegisterFigure PHONE_P99("render.offscreen_p99_ms_1080x1920", "ms", [](const bench::Results& r) {
    r.at("BM_RenderOffscreenFrame1080x1920");
    return P99().at("BM_RenderOffscreenFrame1080x1920");
});
// 3 high, 2 medium, 1 low, 0 lowest.
const bench::RegisterFigure PHONE_TIER("render.offscreen_tier_1080x1920", "tier(3=high..0=lowest)",
                                       [](const bench::Results& r) {
                                           r.at("BM_RenderOffscreenFrame1080x1920");
                                           return Chosen().at("BM_RenderOffscreenFrame1080x1920");
                                       });
// The fps and p99 figures of one fixed-tier phone-size run.
struct TierFigures {
    bench::RegisterFigure fps, p99;
    TierFigures(const std::string& tier, const std::string& bm)
        : fps("render.offscreen_fps_1080x1920_" + tier, "fps",
              [bm](const bench::Results& r) { return 1e9 / r.at(bm); }),
          p99("render.offscreen_p99_ms_1080x1920_" + tier, "ms", [bm](const bench::Results& r) {
              r.at(bm);
              return P99().at(bm);
          }) {}
};
const TierFigures PHONE_HIGH("high", "BM_RenderOffscreenFrame1080x1920High");
const TierFigures PHONE_MEDIUM("medium", "BM_RenderOffscreenFrame1080x1920Medium");
const TierFigures PHONE_LOW("low", "BM_RenderOffscreenFrame1080x1920Low");

} // namespace
