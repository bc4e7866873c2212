// Cost of a base-screen change without fades: from Manager::Load of a screen of 100 UI objects
// to the new screen's OnShown, which takes the frame that loads it (two such screens in turn).
#include "Figures.h"

#include "Tessarine/ScenesManager/Controller.h"
#include "Tessarine/ScenesManager/Manager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace platform;
using Tessarine::ScenesManager::Manager;

constexpr int UI_OBJECTS = 100;

// Both bench screens use this one class. The name comes from the scene file through VisitFields,
// and shown is static so the count carries on when one screen replaces the other.
class BenchScreen : public Tessarine::ScenesManager::Controller {
public:
    static inline int shown = 0;
    std::string sceneName;
    std::string SceneName() const override { return sceneName; }
    void OnShown() override { ++shown; }
    void VisitFields(FieldVisitor& v) override {
        Controller::VisitFields(v);
        // The key must match the "sceneName" field that ScreenJson writes, or SceneName() stays
        // empty.
        v("sceneName", sceneName);
    }
};

// A screen root, a canvas, and rows of labelled buttons until it holds UI_OBJECTS objects.
std::string ScreenJson(const std::string& name) {
    std::string items;
    // Each row adds two objects, the item and its label. With 100, i runs from 0 to 96, giving 49
    // rows or 98 objects; the root and the canvas make up the rest.
    for (int i = 0; i + 2 < UI_OBJECTS; i += 2) {
        // Rows are 28 high and 32 apart, so they run from y = 800 down to -736 without
        // overlapping.
        const std::string y = std::to_string(800 - (i / 2) * 32);
        items += std::string(items.empty() ? "" : ",") + R"({"name": "Item", "layer": "UI",
          "transform": {"type": "RectTransform", "_anchoredPosition": [0, )" + y + R"(], "_sizeDelta": [600, 28]},
          "components": [{"type": "Image", "_color": "#FF8A3D", "_cornerRadius": 12}, {"type": "Button"}],
          "children": [{"name": "Label", "layer": "UI", "transform": {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
            "components": [{"type": "Text", "_text": "Item", "_fontSize": 24, "_alignment": 4, "_raycastTarget": false}]}]})";
    }
    return R"({"name": ")" + name + R"(", "components": [{"type": "BenchScreen", "sceneName": ")" + name +
           R"("}], "children": [{"name": "Canvas", "layer": "UI", "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [)" + items + "]}]}";
}

void BM_ScreensLoad(benchmark::State& state) {
    Screen::SetSize(540, 960);
    Harness::Options options;
    options.openPrefs = false;
    Harness h(options);
    std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-bench-screens-XXXXXX").string();
    // mkdtemp writes the final name into the string itself, so root can only be taken from it
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "Scenes");
    std::filesystem::create_directories(root / "Resources");
    // The asset root moves to the temporary folder below, so the ScenesManager resources have to
    // be there too.
    std::filesystem::copy(std::filesystem::path(RAGDOLL_ASSET_DIR) / "Resources" / "ScenesManager",
                          root / "Resources" / "ScenesManager", std::filesystem::copy_options::recursive);
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // LoadScene reads one.
    for (const char* name : {"BenchA", "BenchB"}) std::ofstream(root / "Scenes" / (std::string(name) + ".json")) << ScreenJson(name);
    Resources::SetAssetRoot(root);
    if (!h.LoadScene("BenchA")) {
        state.SkipWithError("cannot load the bench screen");
        return;
    }
    // With a fade, OnShown could come after the single frame that the loop allows.
    Manager::SetSceneFadeDuration(0);
    h.Frame();
    // BenchA is already up, so the first timed load goes to BenchB and each later one switches
    // screens.
    bool toB = true;
    for (auto _ : state) {
        const int before = BenchScreen::shown;
        Manager::Load(toB ? "BenchB" : "BenchA");
        h.Frame();
        // Exactly one more call is accepted: none means a late screen, two a repeated show.
        // SkipWithError does not leave the loop, hence the break.
        if (BenchScreen::shown != before + 1) {
            state.SkipWithError("the screen did not show in the frame that loaded it");
            break;
        }
        toB = !toB;
    }
    Resources::UnloadUnusedAssets();
    Resources::SetAssetRoot({});
    std::error_code ec;
    // The error_code overload keeps a failed delete from throwing.
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ScreensLoad)->Unit(benchmark::kMillisecond);

// Results are in nanoseconds, so 2,500,000 reads as 2.5 ms.
static bench::RegisterFigure f("screens.load_ms", "ms", [](const bench::Results& r) { return r.at("BM_ScreensLoad") / 1e6; });

} // namespace

// The scene files name this type as a string, so it must be registered under the same name.
REGISTER_COMPONENT(BenchScreen);
