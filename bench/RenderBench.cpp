// Frames per second of whole frames drawn off screen at 540×960 on llvmpipe: the
// Samples/RenderBench scene (a floor taking the shadows of 30 lit meshes from a 1024² map, a
// fountain of 200 particles, a HUD of 20 widgets), glFinish every frame, no read-back. Two
// llvmpipe threads on two pinned cores, as a phone-class budget.
#include "Figures.h"

#include "platform/core/Resources.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdlib>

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

void BM_RenderOffscreenFrame540x960(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    cpu_set_t before = PinToTwoCores();
    // A fresh context so its rasteriser threads start on the pinned cores.
    Display::Close();
    std::string error;
    if (!Display::OpenOffscreen(540, 960, &error)) {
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
            for (auto _ : state) {
                h.Frame();
                Display::Device()->Finish();
            }
            RenderFrame frame;
            RenderSystem::Current()->BuildFrame(frame);
            state.counters["meshes"] = double(frame.meshes.size());
            state.counters["billboards"] = double(frame.billboards.size());
            state.counters["ui_lists"] = frame.ui ? double(frame.ui->size()) : 0;
            Display::SetDrawEveryFrame(false);
        }
    }
    Display::Close();
    sched_setaffinity(0, sizeof before, &before);
}
BENCHMARK(BM_RenderOffscreenFrame540x960)->Unit(benchmark::kMillisecond)->MinTime(2.0);

const bench::RegisterFigure OFFSCREEN_FPS("render.offscreen_fps_540x960", "fps", [](const bench::Results& r) {
    return 1e9 / r.at("BM_RenderOffscreenFrame540x960");
});

} // namespace
