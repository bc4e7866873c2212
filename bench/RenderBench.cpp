// Frames per second of the renderer off screen at 540×960 on llvmpipe: the Samples/RenderBench
// scene (a floor taking the shadows of 30 lit meshes from a 2048² map), 200 particle billboards
// and a HUD of 20 widgets, glFinish every frame, no read-back. Two llvmpipe threads on two
// pinned cores, as a phone-class budget.
#include "Figures.h"

#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Display.h"
#include "platform/render/ParticleDrawSources.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using namespace platform;

constexpr int PARTICLES = 200;
constexpr int WIDGETS = 20;

// A fountain over the middle of the floor: positions move every frame like a live system's.
void Fountain(std::vector<BillboardDraw>& out) {
    float t = float(Time::FrameCount()) / 60.0f;
    for (int i = 0; i < PARTICLES; ++i) {
        float life = std::fmod(t + float(i) * 0.0137f, 1.6f);
        float angle = float(i) * 2.39996f; // golden angle spreads them evenly
        float speed = 1.2f + float(i % 7) * 0.15f;
        BillboardDraw d;
        d.position = {std::cos(angle) * speed * life, 1.0f + 5.0f * life - 4.9f * life * life * 0.8f,
                      std::sin(angle) * speed * life};
        d.size = 0.25f + 0.1f * float(i % 3);
        d.color = Color(1.0f, 0.55f + 0.3f * float(i % 5) / 4.0f, 0.2f, 1.0f - life / 1.6f);
        d.softness = 0.6f;
        d.additive = i % 2 == 0;
        out.push_back(d);
    }
}

UiDrawCmd Quad(float x, float y, float w, float h, Color c, int texture, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}) {
    UiDrawCmd cmd;
    cmd.textureId = texture;
    UiVertex a{{x, y}, {uv0.x, uv1.y}, c}, b{{x + w, y}, {uv1.x, uv1.y}, c};
    UiVertex d{{x + w, y + h}, {uv1.x, uv0.y}, c}, e{{x, y + h}, {uv0.x, uv0.y}, c};
    cmd.vertices = {a, b, d, a, d, e};
    return cmd;
}

// A HUD like the game's: bars, buttons and labels; labels are runs of glyph quads from an atlas.
UiDrawList MakeHud(int panelTexture, int glyphTexture) {
    UiDrawList hud{0, {}};
    hud.cmds.push_back(Quad(0, 860, 540, 100, Color(0, 0, 0, 0.33f), 0));               // top bar
    hud.cmds.push_back(Quad(20, 20, 500, 24, Color(1, 1, 1, 0.5f), panelTexture));       // progress back
    hud.cmds.push_back(Quad(24, 24, 300, 16, Color(0.3f, 0.85f, 0.4f, 1), panelTexture)); // progress fill
    for (int i = 0; i < 9; ++i)                                                            // buttons
        hud.cmds.push_back(Quad(20 + float(i % 3) * 180, 70 + float(i / 3) * 70, 150, 56,
                                Color(0.25f + 0.08f * float(i), 0.55f, 0.95f, 0.9f), panelTexture));
    for (int label = 0; label < WIDGETS - 11; ++label) {                                  // labels
        UiDrawCmd run;
        run.textureId = glyphTexture;
        for (int g = 0; g < 10; ++g) {
            float u = float((label * 10 + g) % 16) / 16.0f;
            auto q = Quad(30 + float(g) * 18 + float(label % 3) * 170, 900 - float(label / 3) * 30 - 20, 16, 24,
                          Color::white(), glyphTexture, {u, 0}, {u + 1.0f / 16.0f, 1.0f / 16.0f});
            run.vertices.insert(run.vertices.end(), q.vertices.begin(), q.vertices.end());
        }
        hud.cmds.push_back(std::move(run));
    }
    return hud;
}

std::vector<unsigned char> Pattern(int size, bool glyphs) {
    std::vector<unsigned char> px(size_t(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int a = glyphs ? (((x / 3) ^ (y / 5)) & 1) * 255 : 255 - std::abs(x - size / 2) - std::abs(y - size / 2);
            px[(size_t(y) * size + x) * 4 + 3] = (unsigned char)std::clamp(a, 0, 255);
        }
    return px;
}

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
            auto panel = Pattern(64, false), glyphs = Pattern(256, true);
            int panelTex = UiTextures::Register(64, 64, panel.data());
            int glyphTex = UiTextures::Register(256, 256, glyphs.data());
            UiDrawList hud = MakeHud(panelTex, glyphTex);
            int source = ParticleDrawSources::Add(Fountain);
            Display::SetDrawEveryFrame(true);
            // Warm-up: shaders compile and meshes upload on the first frames.
            for (int i = 0; i < 5; ++i) {
                UiRenderQueue::Submit(hud);
                h.Frame();
            }
            Display::Device()->Finish();
            for (auto _ : state) {
                UiRenderQueue::Submit(hud);
                h.Frame();
                Display::Device()->Finish();
            }
            RenderFrame frame;
            RenderSystem::Current()->BuildFrame(frame);
            state.counters["meshes"] = double(frame.meshes.size());
            state.counters["billboards"] = double(frame.billboards.size());
            Display::SetDrawEveryFrame(false);
            ParticleDrawSources::Remove(source);
            UiTextures::Release(panelTex);
            UiTextures::Release(glyphTex);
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
