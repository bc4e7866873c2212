/*
 * Runs an engine through a Harness, frame by frame with chosen lengths, and checks when components
 * get their hooks and what Time reports. Recorder components write "label.Hook" entries to one
 * shared Journal; a test acts, runs frames, then drains the journal with Take() and compares the
 * entries in order. Since Take() empties it, each comparison covers only what happened since the
 * previous one. Small probe components record times and step counts where hook names are not
 * enough. The last test works without the fixture and counts how often a run-start hook fires as
 * engines are made.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/testing/Harness.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using testsupport::Journal;
using testsupport::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The journal outlives a single test, so entries from the one before must go. The Harness
    // member is built before SetUp runs, so anything recorded while it starts is dropped too.
    void SetUp() override { Journal().clear(); }
    std::vector<std::string> Take() {
        auto j = Journal();
        Journal().clear();
        return j;
    }
    Harness h;
};

// The hooks of one label, without fixed steps (whether a frame holds one depends on its length).
std::vector<std::string> Only(const std::vector<std::string>& j, const std::string& label) {
    // The dot is part of the match, so label "c" does not pick up entries of a label such as
    // "child".
    std::vector<std::string> out;
    for (auto& e : j)
        if (e.rfind(label + ".", 0) == 0 && e != label + ".FixedUpdate") out.push_back(e);
    return out;
}

TEST_F(Lifecycle, AwakeEnableAtAddStartBeforeFirstFixedStepAndUpdate) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // 0.05 s frame holds two fixed steps of 0.02 s.
    h.Frame(0.05);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.FixedUpdate", "r.Update",
                                                "r.LateUpdate"}));
    (void)r;
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndRefsEmptyAfter) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<Recorder> cref(r);
    h.Frame();
    // Drops the hooks of the first frame, so the final comparison holds only what the destruction
    // caused.
    Take();
    Destroy(go);
    EXPECT_TRUE(ref) << "still answers until the end of the frame";
    EXPECT_TRUE(go->IsDestroyMarked());
    h.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    auto j = Take();
    EXPECT_EQ(j, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"})) << "no Update after Destroy";
}

TEST_F(Lifecycle, DestroyImmediateAndDestroyOfAComponent) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> cref(r);
    // Destroying a component alone also waits for the frame to end, and its object stays.
    // DestroyImmediate below empties the reference with no frame in between.
    Destroy(r);
    h.Frame();
    EXPECT_FALSE(cref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Ref<GameObject> gref(go);
    DestroyImmediate(go);
    EXPECT_FALSE(gref);
}

TEST_F(Lifecycle, SetActiveRunsDisableEnableDownTheTreeAndAwakeOnFirstActivation) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c");
    child->GetTransform()->SetParent(parent->GetTransform());
    // Must come before the component is added: on an active object Awake and OnEnable would run
    // inside AddComponent.
    child->SetActive(false);
    auto* rc = child->AddComponent<Recorder>();
    rc->label = "c";
    EXPECT_TRUE(Take().empty()) << "no Awake on an inactive object";
    child->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    h.Frame();
    EXPECT_TRUE(Take().empty()) << "no Start or Update while inactive";
    // The child was switched off again before any frame ran, so its Start is still owed and comes
    // now, after OnEnable. Awake has already run and is not repeated.
    parent->SetActive(true);
    h.Frame();
    EXPECT_EQ(Only(Take(), "c"), (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Switched off before the first frame, so Start has not run yet and is held back until the
    // component is enabled again.
    r->SetEnabled(false);
    Take();
    h.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{}));
    r->SetEnabled(true);
    h.Frame();
    EXPECT_EQ(Only(Take(), "r"), (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsFollowTimeScaleAndStopAtZero) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    (void)r;
    h.Frame();
    struct Case {
        float timeScale, fixedStep;
        double seconds;
        int expectedSteps;
    };
    // The expected count is seconds * timeScale / fixedStep: 1 * 0.1 / 0.002 = 50, and 1 * 0.1 /
    // 0.02 = 5.
    const Case cases[] = {
        {1.0f, 0.02f, 1.0, 50},
        {0.1f, 0.002f, 1.0, 50},  // slow motion with a matching step: same steps per real second
        {0.1f, 0.02f, 1.0, 5},
        {0.0f, 0.02f, 1.0, 0},    // paused
        {1.0f, 0.0f, 1.0, 0},     // step 0 never spins
    };
    for (auto& c : cases) {
        Time::SetTimeScale(c.timeScale);
        Time::SetFixedDeltaTime(c.fixedStep);
        // The previous case's remainder may hold a few of the new, smaller steps.
        h.Frame(0.1);
        Take();
        h.RunFor(c.seconds, 1.0 / 60.0);
        auto j = Take();
        int steps = static_cast<int>(std::count(j.begin(), j.end(), "r.FixedUpdate"));
        // One step of slack, because time left over from earlier frames can complete a step inside
        // the run, and the run itself can end partway through one.
        EXPECT_NEAR(steps, c.expectedSteps, 1) << "timeScale " << c.timeScale << " step " << c.fixedStep;
    }
    // Back to normal: no burst of steps for the time spent paused.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    Take();
    h.Frame(1.0 / 60.0);
    auto j = Take();
    // A frame of 1/60 s is shorter than one step of 0.02 s, so even with a remainder carried over
    // it can complete only one.
    EXPECT_LE(std::count(j.begin(), j.end(), "r.FixedUpdate"), 1);
}

// A phase set before a frame decides which frames step, and the count numbers the steps.
TEST_F(Lifecycle, FixedStepPhaseDecidesWhichFramesStepAndTheCountNumbersThem) {
    struct StepProbe : Component {
        std::vector<std::uint64_t> seen;
        void FixedUpdate() override { seen.push_back(Time::FixedStepCount()); }
    };
    auto* p = GameObject::Create("p")->AddComponent<StepProbe>();
    h.Frame(1.0 / 60.0);
    struct Case {
        double phase;
        std::vector<int> stepsPerFrame; // frames of 1/60 s against steps of 0.02 s
    };
    // A frame is 5/6 of a step and the phase is the part of a step already gathered. From 0.5 the
    // first frame reaches 1.33, which is one step with 0.33 left; the next two reach 1.17 and 1.0,
    // and the fourth only 0.83, so it has none.
    const Case cases[] = {
        {0.0, {0, 1, 1, 1, 1, 1}},
        {0.5, {1, 1, 1, 0, 1, 1}},
        {0.9, {1, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        Time::SetFixedStepPhase(c.phase);
        EXPECT_NEAR(Time::FixedStepPhase(), c.phase, 1e-9);
        std::vector<int> steps;
        for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
            const std::uint64_t before = Time::FixedStepCount();
            p->seen.clear();
            h.Frame(1.0 / 60.0);
            steps.push_back(static_cast<int>(Time::FixedStepCount() - before));
            // Inside a step the count is that step's number.
            for (std::size_t k = 0; k < p->seen.size(); ++k)
                EXPECT_EQ(p->seen[k], before + k + 1);
        }
        EXPECT_EQ(steps, c.stepsPerFrame) << "phase " << c.phase;
    }
}

TEST_F(Lifecycle, DeltaTimeIsScaledAndCappedAndReadsFixedStepInFixedUpdate) {
    struct Probe : Component {
        // Starts at -1, a value no frame gives, so a hook that never ran cannot pass for a correct
        // reading.
        float fixedDt = -1, updateDt = -1;
        void FixedUpdate() override { fixedDt = Time::DeltaTime(); }
        void Update() override { updateDt = Time::DeltaTime(); }
    };
    auto* p = GameObject::Create("p")->AddComponent<Probe>();
    Time::SetTimeScale(0.5f);
    h.Frame(0.1);
    // 0.1 s at half speed is 0.05 s of game time. The fixed step keeps its 0.02 s whatever the
    // scale, and the unscaled delta keeps the full 0.1 s.
    EXPECT_FLOAT_EQ(p->updateDt, 0.05f);
    EXPECT_FLOAT_EQ(p->fixedDt, 0.02f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    Time::SetTimeScale(1);
    h.Frame(5.0); // a stall: game time moves at most the maximum step
    EXPECT_FLOAT_EQ(p->updateDt, Time::MaximumDeltaTime());
    // Real time is not capped: the two frames add up to 0.1 + 5.0 s, although game time moved
    // less.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.1, 1e-4);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    struct Late : Recorder {
        // Set in the constructor because Awake and OnEnable are recorded inside AddComponent; a
        // label set on the returned pointer would come too late for them.
        Late() { label = "late"; }
    };
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without the flag every later frame would add another Late, and the second frame's
            // entries would mix those of several components.
            if (done) return;
            done = true;
            GetGameObject()->AddComponent<Late>();
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    h.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    h.Frame();
    auto j = Only(Take(), "late");
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[0], "late.Start");
    EXPECT_EQ(j[1], "late.Update");
}

TEST_F(Lifecycle, SurvivingObjectsOutliveASingleSceneLoadAndQuitReachesComponents) {
    auto* keep = GameObject::Create("keep");
    keep->AddComponent<Recorder>()->label = "keep";
    DontDestroyOnLoad(keep);
    auto* gone = GameObject::Create("gone");
    gone->AddComponent<Recorder>()->label = "gone";
    Ref<GameObject> keepRef(keep), goneRef(gone);
    Resources::SetAssetRoot(RAGDOLL_TEST_ASSETS);
    ASSERT_TRUE(h.LoadScene("Empty"));
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(goneRef);
    // Drops the hooks of the scene change, so the search below sees only what losing focus and one
    // frame produce.
    Take();
    h.Focus(false);
    h.Frame();
    auto j = Take();
    EXPECT_NE(std::find(j.begin(), j.end(), "keep.Unfocus"), j.end());
    EXPECT_FALSE(Application::IsFocused());
    h.GetEngine().Shutdown();
    // Shut down by hand while the test can still read the journal; the fixture's harness goes away
    // only after the test body.
    EXPECT_EQ(Only(Take(), "keep"), (std::vector<std::string>{"keep.Quit"}));
    // The asset root is set on Resources, not on this harness, so it is put back for the tests
    // that follow.
    Resources::SetAssetRoot({});
}

} // namespace

namespace {

// Kept for the process once registered: later engines only move these counters on.
int g_runStarts = 0;
// Starts as true so that the expected false can only come from the hook having run.
bool g_systemsAtRunStart = true;

TEST(EngineRunStart, HookRunsOnceForEachNewEngineBeforeItsModules) {
    // A function-local static registers the hook once even if the test is repeated in one process;
    // a second registration would raise the counter twice per engine.
    static const bool registered = Engine::OnRunStart([] {
        ++g_runStarts;
        g_systemsAtRunStart = Engine::Current() && Engine::Current()->GetSystem<EngineSystem>() != nullptr;
    });
    ASSERT_TRUE(registered);
    // Counts are compared with this value because engines made earlier in the process may already
    // have raised the counter.
    const int before = g_runStarts;
    {
        Harness first;
        EXPECT_EQ(g_runStarts, before + 1);
        EXPECT_FALSE(g_systemsAtRunStart) << "modules are made after the hook";
        EXPECT_NE(first.GetEngine().GetSystem<EngineSystem>(), nullptr);
    }
    Harness second;
    EXPECT_EQ(g_runStarts, before + 2);
}

} // namespace
