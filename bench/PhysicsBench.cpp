// Physics cost of a level: the reference doll, 60 props and a 100-brick wall on the ground.
// The level settles for 200 steps (sleeping as the library does by default, 10 solver passes),
// then a blast wakes every body and the next 300 steps are timed on one pinned core.
#include "Figures.h"

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/math/SystemRandom.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 200;
constexpr int kTimedSteps = 300;

double g_levelStepP99Us = -1;

// Counts what a prop hears, so the timed step pays for delivering every callback.
class HitCounter final : public Component {
public:
    int count = 0;
    void OnCollisionEnter(const Collision&) override { ++count; }
    void OnCollisionStay(const Collision&) override { ++count; }
    void OnCollisionExit(const Collision&) override { ++count; }
};

// Runs the benchmark on the core it started on, and lets go afterwards.
class PinnedCore {
public:
    PinnedCore() {
        _ok = pthread_getaffinity_np(pthread_self(), sizeof(_saved), &_saved) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        int cpu = sched_getcpu();
        CPU_SET(cpu < 0 ? 0 : cpu, &one);
        pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
    }
    ~PinnedCore() {
        if (_ok) pthread_setaffinity_np(pthread_self(), sizeof(_saved), &_saved);
    }

private:
    cpu_set_t _saved;
    bool _ok = false;
};

struct Level {
    std::unique_ptr<Harness> harness;
    PhysicsWorld* world = nullptr;
    ActiveRagdoll* doll = nullptr;
    std::vector<Rigidbody*> bodies;

    explicit Level(bool drivenDoll) {
        Harness::Options options;
        options.openPrefs = false;
        harness = std::make_unique<Harness>(options);
        world = PhysicsWorld::Current();
        auto* ground = GameObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({80, 1, 80});

        if (GameObject* proto = Resources::Load("Rig/ReferenceDoll")) {
            GameObject* d = Instantiate(proto, Vector3::zero(), Quaternion::identity());
            doll = d->GetComponent<ActiveRagdoll>();
            if (!drivenDoll && doll) {
                doll->SetPinWeight(0);
                doll->SetMuscleWeight(0);
            }
        }
        SystemRandom random(1234);
        auto range = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(random.NextDouble()); };
        for (int i = 0; i < 60; ++i) {
            auto* prop = GameObject::Create("Prop");
            float x = -9 + static_cast<float>(i % 10) * 2.0f;
            float z = 2 + static_cast<float>(i / 10) * 1.6f;
            prop->GetTransform()->SetPosition({x, range(0.5f, 2.5f), z});
            prop->GetTransform()->SetRotation(Quaternion::Euler(range(0, 90), range(0, 90), 0));
            switch (i % 3) {
            case 0: prop->AddComponent<BoxCollider>()->SetSize({range(0.3f, 0.9f), range(0.3f, 0.9f), range(0.3f, 0.9f)}); break;
            case 1: prop->AddComponent<SphereCollider>()->SetRadius(range(0.15f, 0.45f)); break;
            default: {
                auto* c = prop->AddComponent<CapsuleCollider>();
                c->SetRadius(range(0.1f, 0.25f));
                c->SetHeight(range(0.6f, 1.2f));
                break;
            }
            }
            prop->AddComponent<Rigidbody>()->SetMass(range(0.5f, 3));
            prop->AddComponent<HitCounter>();
        }
        // The brick wall: ten rows of ten, odd rows shifted by half a brick.
        for (int row = 0; row < 10; ++row) {
            for (int col = 0; col < 10; ++col) {
                auto* brick = GameObject::Create("Brick");
                float shift = row % 2 ? 0.5f : 0.0f;
                brick->GetTransform()->SetPosition({-12 + static_cast<float>(col) + shift, 0.25f + 0.5f * static_cast<float>(row), -4});
                brick->AddComponent<BoxCollider>()->SetSize({0.98f, 0.49f, 0.5f});
                brick->AddComponent<Rigidbody>()->SetMass(1);
                brick->AddComponent<HitCounter>();
            }
        }
        world->Flush();
        std::vector<Rigidbody*> all;
        harness->GetEngine().ForEachWorldObject([&](GameObject* go) {
            if (auto* rb = go->GetComponent<Rigidbody>()) all.push_back(rb);
        });
        bodies = std::move(all);
    }

    // One fixed step as the engine runs it: the doll's driver, then the physics step.
    void Step() {
        if (doll) doll->FixedUpdate();
        world->FixedStep(kStep);
    }

    void Blast() {
        for (Rigidbody* rb : bodies) rb->AddExplosionForce(30, {0, 0.2f, 0}, 60, 1, ForceMode::Impulse);
    }
};

// The p99 of each run's 300 steps; the figure is the median run, so one noisy run (another
// process on the core) does not decide it.
void BM_PhysicsLevelStep(benchmark::State& state) {
    PinnedCore pin;
    std::vector<double> runs;
    for (auto _ : state) {
        Level level(true);
        for (int i = 0; i < kSettleSteps; ++i) level.Step();
        level.Blast();
        std::vector<double> samples;
        double total = 0;
        for (int i = 0; i < kTimedSteps; ++i) {
            auto t0 = Clock::now();
            level.Step();
            double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            samples.push_back(us);
            total += us;
        }
        std::sort(samples.begin(), samples.end());
        runs.push_back(samples[static_cast<size_t>(0.99 * static_cast<double>(samples.size()))]);
        state.SetIterationTime(total / kTimedSteps / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    g_levelStepP99Us = runs.empty() ? -1 : runs[runs.size() / 2];
    state.counters["p99_us"] = g_levelStepP99Us;
}
BENCHMARK(BM_PhysicsLevelStep)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

double g_layerUs = -1, g_rawUs = -1;

// Mean step over the 300 steps after the blast, through this layer or by the library alone.
double TimeSteps(bool raw) {
    Level level(false);
    for (int i = 0; i < kSettleSteps; ++i) raw ? level.world->StepSimulationOnly(kStep) : level.Step();
    level.Blast();
    level.world->FixedStep(kStep); // the blast is applied by this layer's step either way
    auto t0 = Clock::now();
    for (int i = 0; i < kTimedSteps; ++i) raw ? level.world->StepSimulationOnly(kStep) : level.Step();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kTimedSteps;
}

// The same undriven level stepped through this layer (transform sync, contact scan and
// callbacks to every prop) and by the library alone: both evolve alike, so the ratio is what the
// layer adds. Runs alternate and the fastest of each kind counts, which keeps other load out.
void BM_PhysicsWrapperOverhead(benchmark::State& state) {
    PinnedCore pin;
    double layer = 1e30, raw = 1e30;
    for (auto _ : state) {
        layer = std::min(layer, TimeSteps(false));
        raw = std::min(raw, TimeSteps(true));
        state.SetIterationTime(layer / 1e6);
    }
    g_layerUs = layer;
    g_rawUs = raw;
    state.counters["layer_us"] = layer;
    state.counters["raw_us"] = raw;
}
BENCHMARK(BM_PhysicsWrapperOverhead)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// Queries against the settled level: rays and sweeps from above and from the camera's side.
struct QueryLevel {
    Level level{true};
    std::vector<Vector3> origins, directions;
    QueryLevel() {
        for (int i = 0; i < kSettleSteps; ++i) level.Step();
        SystemRandom random(99);
        auto range = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(random.NextDouble()); };
        for (int i = 0; i < 256; ++i) {
            if (i % 2) {
                origins.push_back({range(-12, 10), 10, range(-5, 10)});
                directions.push_back({0, -1, 0});
            } else {
                origins.push_back({range(-12, 10), range(0.2f, 3), -20});
                directions.push_back(Vector3(range(-0.2f, 0.2f), range(-0.1f, 0.1f), 1).Normalized());
            }
        }
    }
};

void BM_PhysicsRaycast(benchmark::State& state) {
    QueryLevel q;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(q.origins[i], q.directions[i], hit);
        i = (i + 1) % q.origins.size();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsRaycast);

void BM_PhysicsSphereCast(benchmark::State& state) {
    QueryLevel q;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::SphereCast(q.origins[i], 0.5f, q.directions[i], hit);
        i = (i + 1) % q.origins.size();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsSphereCast);

const bench::RegisterFigure LEVEL_P99("physics.level_step_p99_us", "us", [](const bench::Results& r) {
    r.at("BM_PhysicsLevelStep"); // only once the benchmark ran
    return g_levelStepP99Us;
});
const bench::RegisterFigure OVERHEAD("physics.wrapper_overhead_ratio", "x", [](const bench::Results& r) {
    r.at("BM_PhysicsWrapperOverhead");
    return g_layerUs / g_rawUs;
});
const bench::RegisterFigure RAYCAST("physics.raycast_ns", "ns", [](const bench::Results& r) {
    return r.at("BM_PhysicsRaycast");
});
const bench::RegisterFigure SPHERECAST("physics.spherecast_ns", "ns", [](const bench::Results& r) {
    return r.at("BM_PhysicsSphereCast");
});

} // namespace
