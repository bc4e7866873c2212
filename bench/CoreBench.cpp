// Engine core figures: per-frame dispatch of Update, and instantiating a parsed template.
#include "Figures.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLoader.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// The same type serves the engine-driven and the direct-call benchmarks, so the ratio between them
// reflects dispatch, not a difference in Update itself.
struct Counter : Component {
    int count = 0;
    float a = 1, b = 2;
    void Update() override { ++count; }
    void VisitFields(FieldVisitor& v) override {
        v("count", count);
        v("a", a);
        v("b", b);
    }
};
struct Other : Component {
    int x = 0;
    float y = 0;
    std::string z = "z";
    void VisitFields(FieldVisitor& v) override {
        v("x", x);
        v("y", y);
        v("z", z);
    }
};
// The template document in BM_Instantiate200 refers to both components by these names.
REGISTER_COMPONENT(Counter);
REGISTER_COMPONENT(Other);

constexpr int kComponents = 10000;

void BM_EngineUpdate10k(benchmark::State& state) {
    Harness h;
    for (int i = 0; i < kComponents / 10; ++i) {
        auto* go = GameObject::Create("o");
        for (int k = 0; k < 10; ++k) go->AddComponent<Counter>();
    }
    // One untimed frame first, so the new components' pending Starts are not counted in the
    // measurement.
    h.Frame();
    for (auto _ : state) h.Frame();
}
BENCHMARK(BM_EngineUpdate10k);

// The baseline for BM_EngineUpdate10k: the same 10000 virtual Update calls through a plain pointer
// list, with no engine frame run.
void BM_VectorUpdate10k(benchmark::State& state) {
    Harness h;
    std::vector<Component*> all;
    for (int i = 0; i < kComponents / 10; ++i) {
        auto* go = GameObject::Create("o");
        for (int k = 0; k < 10; ++k) all.push_back(go->AddComponent<Counter>());
    }
    for (auto _ : state) {
        for (Component* c : all) c->Update();
        // Makes the compiler treat the counters as observed, so the writes of one pass cannot be
        // merged into the next.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VectorUpdate10k);

void BM_Instantiate200(benchmark::State& state) {
    Harness h;
    Json doc = {{"name", "Root"}, {"children", Json::array()}};
    // 199 children plus the root make 200 objects with two components each. Child5, for example,
    // gets a = 3 and x = 5, while its unnamed fields have no value in the document.
    for (int i = 0; i < 199; ++i)
        doc["children"].push_back({{"name", "Child" + std::to_string(i)},
                                   {"transform", {{"position", {i, 0, 0}}}},
                                   {"components", {{{"type", "Counter"}, {"a", 3.0}}, {{"type", "Other"}, {"x", i}}}}});
    doc["components"] = {{{"type", "Counter"}}, {{"type", "Other"}}};
    Scene holder("bench", "", false);
    std::vector<GameObject*> roots;
    std::string error;
    if (!TemplateLoader::Build(doc, "bench", holder, roots, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        GameObject* copy = Instantiate(roots[0]);
        benchmark::DoNotOptimize(copy);
        // Only Instantiate is timed. Destroying the copy on each pass also keeps the object count
        // from growing with the iterations.
        state.PauseTiming();
        DestroyImmediate(copy);
        h.Frame(); // runs the copy's pending Starts, as a game frame would
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate200);

// Both times are nanoseconds for 10000 updates, so the units cancel: 30000 against 20000 gives
// 1.5. If either benchmark was skipped, at() throws and main leaves the figure out.
bench::RegisterFigure dispatch("core.update_dispatch_ratio", "x", [](const bench::Results& r) {
    return r.at("BM_EngineUpdate10k") / r.at("BM_VectorUpdate10k");
});
bench::RegisterFigure instantiate("core.instantiate_200_us", "us",
                                  [](const bench::Results& r) { return r.at("BM_Instantiate200") / 1000.0; });

} // namespace
