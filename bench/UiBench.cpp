// Cost of one frame of UI work for a busy screen: layout of every canvas, tints, meshes and draw
// lists for 200 widgets (the HUD fixture scene, copied until it holds 200 graphics).
#include "Figures.h"

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int WIDGETS = 200;

int CountGraphics(GameObject* root) {
    std::vector<Graphic*> g;
    root->GetComponentsInChildren(g, true);
    return static_cast<int>(g.size());
}

void BM_UiLayoutDraw200(benchmark::State& state) {
    Screen::SetSize(540, 960);
    Harness::Options options;
    options.openPrefs = false;
    Harness h(options);
    // The fixture scenes live with the tests; the benchmark shares them.
    Resources::SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures/assets");
    if (!h.LoadScene("UiHud")) {
        state.SkipWithError("cannot load the UiHud scene");
        return;
    }
    GameObject* canvas = FindGameObject("HudCanvas");
    GameObject* hud = FindGameObject("Hud");
    int total = CountGraphics(canvas);
    for (int copy = 1; total < WIDGETS; ++copy) {
        GameObject* extra = Instantiate(hud, canvas->GetTransform());
        // Spread the copies so they do not all sit on one spot.
        if (auto* rt = dynamic_cast<RectTransform*>(extra->GetTransform()))
            rt->SetAnchoredPosition({float(copy % 4) * 20.0f, float(copy) * -15.0f});
        total += CountGraphics(extra);
    }
    Text* level = FindGameObject("LevelText")->GetComponent<Text>();
    h.Frame();
    UiSystem* ui = UiSystem::Current();
    std::vector<UiDrawList> lists;
    int frame = 0;
    for (auto _ : state) {
        // One label changes every frame, as a timer or score would.
        level->SetText("Level " + std::to_string(++frame % 100));
        lists.clear();
        ui->BuildDrawLists(lists);
        benchmark::DoNotOptimize(lists.data());
    }
    state.counters["graphics"] = total;
    Resources::SetAssetRoot({});
    Screen::Reset();
}
BENCHMARK(BM_UiLayoutDraw200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

const bench::RegisterFigure LAYOUT_DRAW_US("ui.layout_draw_us", "us",
                                           [](const bench::Results& r) { return r.at("BM_UiLayoutDraw200") / 1e3; });

} // namespace
