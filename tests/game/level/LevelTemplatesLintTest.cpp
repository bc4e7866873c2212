// Authoring rules over every shipped template under assets/Resources: only props are obstacles
// (a tagged collider with no prop above it makes the doll immune for the rest of the level), a
// prop can be picked and pulled and always destroys, and every level has its main camera, one
// doll wired to its slow motion, and a bomb blast that outlives the bomb.
#include "game/props/ItemController.h"
#include "game/props/ItemExplosion.h"
#include "game/level/LevelController.h"
#include "game/props/PointClamp.h"
#include "game/props/PropHitSound.h"
#include "game/doll/RagdollController.h"
#include "game/level/SlowMotionEfx.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/testing/Harness.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

namespace fs = std::filesystem;

const fs::path& ResourcesDir() {
    static const fs::path dir = fs::path(RAGDOLL_ASSET_DIR) / "Resources";
    return dir;
}

// Resource paths ("Props/Bat") of every JSON file that holds an object tree; settings files
// (plain key/value records) are not templates.
std::vector<std::string> ShippedTemplates() {
    std::vector<std::string> paths;
    for (auto& e : fs::recursive_directory_iterator(ResourcesDir())) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !(doc.contains("components") || doc.contains("children") || doc.contains("prefab")))
            continue;
        paths.push_back(fs::relative(e.path(), ResourcesDir()).replace_extension().generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::vector<GameObject*> Tree(GameObject* root) {
    std::vector<GameObject*> all{root};
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* c : all[i]->GetTransform()->Children()) all.push_back(c->GetGameObject());
    return all;
}

std::string PathOf(GameObject* go) {
    std::string path = go->Name();
    for (Transform* t = go->GetTransform()->Parent(); t; t = t->Parent()) path = t->GetGameObject()->Name() + "/" + path;
    return path;
}

bool IsUnder(GameObject* go, GameObject* ancestor) {
    for (Transform* t = go->GetTransform(); t; t = t->Parent())
        if (t->GetGameObject() == ancestor) return true;
    return false;
}

template <class T>
std::vector<T*> AllBelow(const GameObject* go) {
    std::vector<T*> out;
    go->GetComponentsInChildren<T>(out, true);
    return out;
}

template <class T>
std::vector<T*> OnObject(const GameObject* go) {
    std::vector<T*> out;
    go->GetComponents<T>(out);
    return out;
}

template <class T>
T* FieldOf(Component* c, const char* name) {
    FieldList fields;
    c->VisitFields(fields);
    const FieldList::Entry* e = fields.Find(name);
    return e ? static_cast<T*>(e->field) : nullptr;
}

class ShippedTemplate : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { Resources::UnloadUnusedAssets(); }
    void TearDown() override { Resources::UnloadUnusedAssets(); }
    Harness h;
};

TEST_P(ShippedTemplate, FollowsTheAuthoringRules) {
    const std::string& path = GetParam();
    GameObject* root = Resources::Load(path);
    ASSERT_NE(root, nullptr) << path << " does not load";
    const int obstacle = LayerMask::Obstacle;

    for (GameObject* go : Tree(root)) {
        SCOPED_TRACE(PathOf(go));
        ItemController* prop = go->GetComponentInParent<ItemController>(true);
        bool marked = go->CompareTag("Obstacle") || go->Layer() == obstacle;
        if (marked) {
            EXPECT_NE(prop, nullptr) << "an obstacle that is no prop: the doll would go immune on touching it";
        }
        bool hasCollider = !OnObject<Collider>(go).empty();
        if (prop && hasCollider) {
            EXPECT_TRUE(go->CompareTag("Obstacle")) << "a prop collider without the tag neither hits nor kills";
            EXPECT_EQ(go->Layer(), obstacle) << "a prop collider off the Obstacle layer cannot be picked";
        }
    }

    for (ItemController* prop : AllBelow<ItemController>(root)) {
        GameObject* go = prop->GetGameObject();
        SCOPED_TRACE(PathOf(go));
        EXPECT_NE(prop->TypeDestroy(), DestroyStatement::None) << "a harmless prop latches the doll immune";
        EXPECT_NE(go->GetComponent<Rigidbody>(), nullptr) << "the pull needs a body on the prop";
        EXPECT_NE(go->GetComponentInChildren<PointClamp>(true), nullptr) << "no pull point: picked but never pulled";
        EXPECT_FALSE(AllBelow<Collider>(go).empty());
        EXPECT_NE(prop->VfxItem(), nullptr) << "each prop brings its own effect";
        EXPECT_NE(prop->_sfxItemInterract, nullptr) << "each prop brings its own sound";
    }

    if (StartsWith(path, "Props/")) {
        auto props = AllBelow<ItemController>(root);
        if (!props.empty() && !root->GetComponent<ItemController>()) {
            // A rig: a bare root that holds fixed points (a car's start) and a draggable body
            // below it, so a level still overrides the rig's own components on the root.
            EXPECT_TRUE(OnObject<Rigidbody>(root).empty() && OnObject<Collider>(root).empty())
                << "a prop template carries its controller on the root, or on a body under a bare rig";
            for (ItemController* prop : props)
                EXPECT_EQ(prop->GetTransform()->Parent(), root->GetTransform()) << "a rig's prop sits right under it";
        }
        if (props.empty()) {
            // A fixture (bumper, zone, rope, spinner): nothing to drag, so no controller carries
            // its effect and sound; it brings them itself.
            EXPECT_FALSE(AllBelow<ParticleSystem>(root).empty()) << "each prop brings its own effect";
            bool sounds = false;
            for (PropHitSound* s : AllBelow<PropHitSound>(root)) sounds = sounds || s->Clip();
            EXPECT_TRUE(sounds) << "each prop brings its own sound";
        }
    }

    if (StartsWith(path, "LevelData/")) {
        auto* level = root->GetComponent<LevelController>();
        ASSERT_NE(level, nullptr) << "a level without a LevelController never hands over its camera";
        Camera* camera = level->GetCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(IsUnder(camera->GetGameObject(), root));
        EXPECT_TRUE(camera->GetGameObject()->CompareTag("MainCamera")) << "the game picks through the main camera";
        int mainCameras = 0;
        for (Camera* c : AllBelow<Camera>(root)) mainCameras += c->GetGameObject()->CompareTag("MainCamera");
        EXPECT_EQ(mainCameras, 1);

        auto dolls = AllBelow<RagdollController>(root);
        ASSERT_EQ(dolls.size(), 1u) << "one doll per level";
        GameObject* doll = dolls[0]->GetGameObject();
        EXPECT_EQ(doll->Layer(), LayerMask::Doll);
        auto* slow = FieldOf<Ref<SlowMotionEfx>>(dolls[0], "_slowMotion");
        ASSERT_NE(slow, nullptr);
        EXPECT_TRUE(*slow && IsUnder(slow->Get()->GetGameObject(), root)) << "the doll needs this level's slow motion";
        EXPECT_FALSE(AllBelow<ItemController>(root).empty()) << "a level with nothing to drag";

        // The bomb is switched off as it goes off; an effect inside it would never show.
        for (ItemExplosion* bomb : AllBelow<ItemExplosion>(root)) {
            SCOPED_TRACE(PathOf(bomb->GetGameObject()));
            ASSERT_NE(bomb->VfxItem(), nullptr);
            EXPECT_FALSE(IsUnder(bomb->VfxItem()->GetGameObject(), bomb->GetGameObject()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, ShippedTemplate, ::testing::ValuesIn(ShippedTemplates()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The table above must cover what ships: every level from 1 to 40 and the props they nest.
TEST(ShippedTemplates, IncludeEveryLevelAndTheProps) {
    auto paths = ShippedTemplates();
    auto has = [&](const std::string& p) { return std::find(paths.begin(), paths.end(), p) != paths.end(); };
    for (int n = 1; n <= 40; ++n) EXPECT_TRUE(has("LevelData/LevelStage_" + std::to_string(n))) << n;
    for (const char* prop : {"Blade", "Spikes", "Bat", "Anvil", "Boulder", "Taser", "LiveWire", "Bomb"})
        EXPECT_TRUE(has(std::string("Props/") + prop)) << prop;
    for (const char* prop : {"Car", "CarDraggable", "Bumper", "GravityZone", "HangContainer", "Ladder", "Rope", "Spinner"})
        EXPECT_TRUE(has(std::string("Props/") + prop)) << prop;
}

} // namespace
