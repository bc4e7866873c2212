// Materials: shared until a renderer asks for its own instance; authored inline or as a shared
// resource file; bad references fail the load naming the problem.
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;

namespace {

class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        _root = h.DataDir() / "assets";
        std::filesystem::create_directories(_root / "Resources" / "Materials");
        std::filesystem::create_directories(_root / "Resources" / "Props");
        Write("Resources/Materials/Gray.json", R"({"color": "#808080", "smoothness": 0.5})");
        Resources::SetAssetRoot(_root);
        // Cached materials are static state. Clearing them before and after each test keeps a Gray
        // read from one test's folder from turning up in another.
        Material::ClearCache();
    }
    void TearDown() override {
        Resources::SetAssetRoot({});
        Material::ClearCache();
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(_root / rel) << text; }
    // The argument is pasted into the JSON as it stands, so a string value must bring its own
    // quotes. Returns null when the template fails to load, which the bad-reference test relies
    // on.
    MeshRenderer* LoadProp(const std::string& material) {
        Write("Resources/Props/P.json", R"({"name": "P", "components": [{"type": "MeshRenderer", "_mesh": 1, "_material": )" +
                                            material + "}]}");
        // Every call rewrites the same file, so the template loaded earlier has to be dropped
        // first; otherwise Load could answer with the previous material.
        Resources::UnloadUnusedAssets();
        GameObject* t = Resources::Load("Props/P");
        if (!t) return nullptr;
        return Instantiate(t)->GetComponent<MeshRenderer>();
    }
    Harness h;
    std::filesystem::path _root;
};

TEST_F(Materials, InstanceIsPerRendererAndLeavesTheSharedOneAlone) {
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    EXPECT_EQ(a->SharedMaterial(), Material::Default());
    // Asking for the renderer's own material splits it from the default one, so the red must show
    // neither on b nor on the default itself.
    a->GetMaterial()->SetColor(Color::red());
    EXPECT_EQ(a->GetMaterial(), a->GetMaterial()) << "the same instance every time";
    EXPECT_EQ(b->GetMaterial()->GetColor(), Material::Default()->GetColor());
    EXPECT_NE(Material::Default()->GetColor(), Color::red());

    auto shared = std::make_shared<Material>(Color::blue());
    // Assigning a shared material also replaces the red instance a had made for itself, as its
    // blue colour at the end confirms.
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    b->GetMaterial()->SetColor(Color::green());
    EXPECT_EQ(shared->GetColor(), Color::blue());
    EXPECT_EQ(a->GetMaterial()->GetColor(), Color::blue());
}

TEST_F(Materials, AuthoredInlineOrAsASharedFile) {
    auto* inlined = LoadProp(R"({"color": "#FF0000", "unlit": true})");
    ASSERT_NE(inlined, nullptr);
    EXPECT_EQ(inlined->SharedMaterial()->GetColor(), Color::red());
    EXPECT_TRUE(inlined->SharedMaterial()->Unlit());

    auto* first = LoadProp(R"("@Materials/Gray")");
    // Copied while first still uses the shared material; the later recolouring gives first an
    // instance of its own and must leave this copy gray.
    auto* second = Instantiate(first->GetGameObject())->GetComponent<MeshRenderer>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->SharedMaterial(), second->SharedMaterial()) << "one shared material";
    EXPECT_FLOAT_EQ(first->SharedMaterial()->Smoothness(), 0.5f);
    first->GetMaterial()->SetColor(Color::black());
    EXPECT_EQ(second->GetMaterial()->GetColor(), Color::FromHex("#808080"));
}

TEST_F(Materials, BadReferencesFailTheLoadNamingThem) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // In order: a reference to a file that does not exist, a path without the leading @, an
    // unknown key, and a number where a material belongs.
    const Case cases[] = {
        {R"("@Materials/Nope")", "Materials/Nope"},
        {R"("Materials/Gray")", "expected a material"},
        {R"({"colour": [1, 0, 0]})", "colour"},
        {"12", "expected a material"},
    };
    for (auto& c : cases) {
        // Each case must produce its own message; two of them expect the same text, so a leftover
        // from the earlier one would hide a failure.
        h.Log().Clear();
        EXPECT_EQ(LoadProp(c.json), nullptr) << c.json;
        EXPECT_TRUE(h.Log().ContainsSubstring(c.mentions)) << c.json;
    }
}

} // namespace
