/*
 * Loads object templates and scenes from JSON and checks what comes out. Linker and Stats supply
 * fields of many kinds, and the tests follow them from document to template to clone, through
 * nested overrides, and back out through Save. Faulty documents are built directly from strings,
 * so the exact error text can be compared. The scene tests then check that a failed load leaves
 * existing objects alone and that an asynchronous load waits for permission to activate.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateLoader.h"
#include "platform/core/World.h"
#include "platform/testing/Harness.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace platform;
using testsupport::Recorder;

namespace {

struct Stats {
    int hp = 1;
    std::vector<std::string> names;
    template <class V>
    void Fields(V& v) {
        v("hp", hp);
        v("names", names);
    }
};

enum class Mode { A = 0, B = 1, C = 2 };

struct Linker : Component {
    Ref<GameObject> target;
    Ref<Recorder> targetRecorder;
    Ref<GameObject> prefabRef;
    float speed = 1;
    Color tint;
    std::vector<Vector3> path;
    Mode mode = Mode::A;
    Stats stats;
    bool sawChildInAwake = false;
    // Records whether target was already set when Awake ran. Looking at target later couldn't show
    // this, because it would be set by then either way.
    void Awake() override { sawChildInAwake = static_cast<bool>(target); }
    // The strings are the JSON keys used by the test documents and quoted in the expected errors,
    // so renaming one means changing those too.
    void VisitFields(FieldVisitor& v) override {
        v("target", target);
        v("targetRecorder", targetRecorder);
        v("prefabRef", prefabRef);
        v("speed", speed);
        v("tint", tint);
        v("path", path);
        v("mode", mode);
        v("stats", stats);
    }
};
// Lets documents name this component with "type": "Linker"; a name with no registration, such as
// 'Nope' below, is an error.
REGISTER_COMPONENT(Linker);

class Templates : public ::testing::Test {
protected:
    // SetUp runs after h is constructed and TearDown before it is destroyed, so the root is set
    // and reset while the harness exists.
    void SetUp() override { Resources::SetAssetRoot(RAGDOLL_TEST_ASSETS); }
    void TearDown() override { Resources::SetAssetRoot({}); }
    // Builds a document into a throwaway holder; returns the error ("" on success).
    std::string BuildError(const std::string& text) {
        Scene holder("t", "", false);
        std::vector<GameObject*> roots;
        std::string error;
        TemplateLoader::Build(Json::parse(text), "T.json", holder, roots, error);
        // On success the count is compared with itself and passes. With an error it must be 0, so
        // a failed build has to remove objects it had already made. The check belongs here because
        // holder is destroyed on return.
        EXPECT_EQ(holder.ObjectCount(), error.empty() ? holder.ObjectCount() : 0) << "half-built objects left";
        return error;
    }
    Harness h;
};

TEST_F(Templates, LoadsFieldsRefsAndTransformsThenInstantiatesWithRefsRemapped) {
    GameObject* proto = Resources::Load("Core/Linked");
    ASSERT_NE(proto, nullptr);
    EXPECT_FALSE(proto->ActiveInHierarchy()) << "templates never run";
    GameObject* a = Instantiate(proto);
    GameObject* b = Instantiate(proto);
    // Two clones are needed so that the check after the loop can tell refs remapped for each copy
    // from refs that all lead to one shared child.
    for (GameObject* go : {a, b}) {
        auto* l = go->GetComponent<Linker>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(go->Name(), "Linked(Clone)");
        EXPECT_EQ(go->Layer(), 9);
        EXPECT_TRUE(go->CompareTag("Obstacle"));
        EXPECT_FLOAT_EQ(l->speed, 2.5f);
        EXPECT_EQ(l->mode, Mode::C);
        EXPECT_EQ(l->stats.hp, 3);
        EXPECT_EQ(l->stats.names, (std::vector<std::string>{"a", "b"}));
        // A channel of 128 out of 255 is about 0.502, so it is compared with a tolerance.
        EXPECT_NEAR(l->tint.g, 128 / 255.0f, 1e-3);
        ASSERT_EQ(l->path.size(), 2u);
        EXPECT_TRUE(l->sawChildInAwake) << "refs resolve before Awake";
        Transform* child = go->GetTransform()->GetChild(0);
        EXPECT_EQ(l->target.Get(), child->GetGameObject()) << "ref points into its own copy";
        EXPECT_EQ(l->targetRecorder.Get(), child->GetGameObject()->GetComponent<Recorder>());
        EXPECT_FALSE(child->GetGameObject()->ActiveSelf());
        EXPECT_EQ(child->GetGameObject()->GetComponent<Recorder>()->counter, 7);
        EXPECT_TRUE(Vector3::Approximately(child->Position(), {1, 2, 3}));
        EXPECT_TRUE(Vector3::Approximately(go->GetTransform()->Forward(), {1, 0, 0}));
    }
    EXPECT_NE(a->GetComponent<Linker>()->target.Get(), b->GetComponent<Linker>()->target.Get());
}

TEST_F(Templates, NestedPrefabOverridesAndRefsIntoTheOuterFile) {
    GameObject* outer = Instantiate(Resources::Load("Core/Outer"));
    ASSERT_NE(outer, nullptr);
    Transform* inner = outer->GetTransform()->Find("Renamed");
    ASSERT_NE(inner, nullptr);
    // The override replaces the 2.5 that a plain clone of Core/Linked has, while hp keeps the 3
    // from that template: the outer file changes single fields, not the whole component.
    EXPECT_FLOAT_EQ(inner->GetGameObject()->GetComponent<Linker>()->speed, 9);
    EXPECT_EQ(inner->GetGameObject()->GetComponent<Linker>()->stats.hp, 3) << "untouched fields stay";
    auto* pointer = outer->GetTransform()->Find("Pointer")->GetGameObject()->GetComponent<Linker>();
    EXPECT_EQ(pointer->target.Get(), inner->GetGameObject());
    // A ref to a template stays on the template and is not swapped for a clone. Comparing pointers
    // also needs repeated loads of one path to return the same object.
    EXPECT_EQ(pointer->prefabRef.Get(), Resources::Load("Core/Linked"));
    // A nested template keeps no ids of its own in the outer file; a path below one reaches in.
    auto* into = outer->GetTransform()->Find("IntoNested")->GetGameObject()->GetComponent<Linker>();
    GameObject* nestedChild = inner->Find("Child")->GetGameObject();
    EXPECT_EQ(into->target.Get(), nestedChild);
    EXPECT_EQ(into->targetRecorder.Get(), nestedChild->GetComponent<Recorder>());
}

TEST_F(Templates, BrokenTemplatesNameFilePathAndExpectationAndLeaveNothing) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each message is the file, the JSON path, then the reason. Indexes count from 0, so the
    // second child is /children/1. Inside a nested struct the path stops at the component's field
    // and the member follows as text, as in "stats: hp:". The large integers matter for their low
    // 32 bits: 4294967297 would become 1 and 4294967296 would become 0, both acceptable values, so
    // the range has to be checked before narrowing. 1e300 and -1e39 exceed a float's limit of
    // about 3.4e38.
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})", "T.json: /components/0/type: unknown component type 'Nope'"},
        {R"({"components": [{"type": "Linker", "speed": "fast"}]})", "T.json: /components/0/speed: expected a number"},
        {R"({"components": [{"type": "Linker", "sped": 1}]})", "T.json: /components/0/sped: unknown field of Linker"},
        {R"({"children": [{}, {"components": [{"type": "Linker", "target": "#ghost"}]}]})",
         "T.json: /children/1/components/0/target: no object with id 'ghost' in this file"},
        {R"({"components": [{"type": "Linker", "stats": {"hp": 1.5}}]})",
         "T.json: /components/0/stats: hp: expected an integer"},
        {R"({"transform": {"position": [1, 2]}})", "T.json: /transform/position: expected an array of 3 numbers"},
        {R"({"layer": "Nowhere"})", "T.json: /layer: expected a layer name or a number from 0 to 31"},
        {R"({"colour": 1})", "T.json: /colour: unknown key"},
        {R"({"id": "me", "components": [{"type": "Linker", "target": "#me/Arm/Hand"}]})",
         "T.json: /components/0/target: object 'me' has no child at 'Arm/Hand'"},
        {R"({"children": [{"prefab": "Core/Missing"}]})",
         "T.json: /children/0/prefab: no loadable template at 'Core/Missing'"},
        // Out of the field's range: an error, never the low bits or infinity.
        {R"({"layer": 4294967297})", "T.json: /layer: expected a layer name or a number from 0 to 31"},
        {R"({"components": [{"type": "Linker", "stats": {"hp": 4294967297}}]})",
         "T.json: /components/0/stats: hp: expected an integer from -2147483648 to 2147483647"},
        {R"({"components": [{"type": "Recorder", "counter": 4294967297}]})",
         "T.json: /components/0/counter: expected an integer from -2147483648 to 2147483647"},
        {R"({"components": [{"type": "Linker", "mode": 3}]})",
         "T.json: /components/0/mode: no member of the enumeration has the value 3"},
        {R"({"components": [{"type": "Linker", "mode": 4294967296}]})",
         "T.json: /components/0/mode: no member of the enumeration has the value 4294967296"},
        {R"({"components": [{"type": "Linker", "speed": 1e300}]})", "T.json: /components/0/speed: number out of range"},
        {R"({"transform": {"scale": [1, -1e39, 1]}})", "T.json: /transform/scale: number out of range"},
    };
    for (auto& c : cases) EXPECT_EQ(BuildError(c.json), c.expected) << c.json;
}

TEST_F(Templates, SelfIncludingTemplateFailsInsteadOfRecursing) {
    EXPECT_EQ(Resources::Load("Core/SelfLoop"), nullptr);
    // A missing template gives null as well, so only the log shows that the cycle was recognised.
    EXPECT_TRUE(h.Log().ContainsSubstring("includes itself"));
    EXPECT_EQ(Resources::Load("Core/NotThere"), nullptr);
    EXPECT_EQ(Resources::Load("../Scenes/Empty"), nullptr) << "paths stay inside the resources";
}

TEST_F(Templates, SaveWritesWhatLoadReads) {
    GameObject* go = Instantiate(Resources::Load("Core/Linked"));
    Json saved = TemplateLoader::Save(go);
    Scene holder("t", "", false);
    std::vector<GameObject*> roots;
    std::string error;
    // Asserted rather than expected, because roots[0] below exists only after a successful build.
    ASSERT_TRUE(TemplateLoader::Build(saved, "saved", holder, roots, error)) << error;
    auto* l = roots[0]->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(l->speed, 2.5f);
    // The ref must lead to the rebuilt child, not to the clone that was saved, so Save has to
    // write it in a form that Build resolves inside the new document.
    EXPECT_EQ(l->target.Get(), roots[0]->GetTransform()->GetChild(0)->GetGameObject());
}

TEST_F(Templates, MissingOrBrokenSceneLogsAndChangesNothing) {
    auto* keep = GameObject::Create("keep");
    Ref<GameObject> ref(keep);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(h.Log().ContainsSubstring("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // Gives a deferred unload time to happen; the Ref would turn false once its object was
    // destroyed.
    h.Frames(2);
    EXPECT_TRUE(ref) << "a failed load must not unload anything";
}

TEST_F(Templates, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    int loaded = 0;
    // The handler captures loaded by reference, so it must be removed before the test returns. It
    // is also removed before the next load, because its checks are written for Core/TwoRoots.
    SceneManager::sceneLoaded().Add(this, [&](Scene* s, LoadSceneMode) {
        ++loaded;
        // Every object has run Awake by now.
        auto* r = FindObjectOfType<Recorder>();
        EXPECT_NE(r, nullptr);
        EXPECT_EQ(s->RootCount(), 2);
    });
    auto op = SceneManager::LoadSceneAsync("Core/TwoRoots");
    ASSERT_NE(op, nullptr);
    // Set before any frame runs, so activation can't happen first. While it is held, progress
    // stops at 0.9 and sceneLoaded doesn't fire; one frame after permission the load is done.
    op->SetAllowSceneActivation(false);
    h.Frames(3);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(loaded, 0);
    op->SetAllowSceneActivation(true);
    h.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Core/TwoRoots");
    SceneManager::sceneLoaded().Remove(this);

    // Additive mode keeps Core/TwoRoots loaded, so the count rises to 2 and returns to 1 after the
    // unload. A frame runs after each call before the count is read.
    ASSERT_TRUE(SceneManager::LoadScene("Empty", LoadSceneMode::Additive));
    h.Frame();
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    SceneManager::UnloadSceneAsync("Empty");
    h.Frame();
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

} // namespace
