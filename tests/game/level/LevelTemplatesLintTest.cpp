// Authoring rules over every shipped template under assets/Resources: only props are obstacles
// (a tagged collider with no prop above it makes the doll immune for the rest of the level), a
// prop can be picked and pulled and always destroys, and every level has its main camera, one
// doll wired to its slow motion, and a bomb blast that outlives the bomb. Hazards: what a cannon
// or gun shoots hurts and is found under its prop, a wall's bricks start kinematic, a fire on a
// dynamic body is authored lit (it catches on its first touch of the floor anyway), and in a
// level no cannon fires before its wall stands.
#include "game/hazards/ActiveFire.h"
#include "game/hazards/BulletControl.h"
#include "game/hazards/CannonFire.h"
#include "game/hazards/CreateWall.h"
#include "game/hazards/GasDrumAction.h"
#include "game/hazards/GunFire.h"
#include "game/hazards/MicrowaveBehavior.h"
#include "game/hazards/SwitchAction.h"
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
#include "platform/render/MeshRenderer.h"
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
    // Pieces (a cannon ball, a bullet, a brick) are only ever made under the prop that shoots them.
    const bool piece = StartsWith(path, "Props/Pieces/");

    for (GameObject* go : Tree(root)) {
        SCOPED_TRACE(PathOf(go));
        ItemController* prop = go->GetComponentInParent<ItemController>(true);
        bool marked = go->CompareTag("Obstacle") || go->Layer() == obstacle;
        if (marked && !piece) {
            EXPECT_NE(prop, nullptr) << "an obstacle that is no prop: the doll would go immune on touching it";
        }
        if (piece && !OnObject<Collider>(go).empty()) {
            EXPECT_EQ(go->CompareTag("Obstacle"), go->Layer() == obstacle) << "tagged and on the layer, or neither";
        }
        bool hasCollider = !OnObject<Collider>(go).empty();
        if (prop && hasCollider) {
            // Only a grip (a collider that shows nothing, there to be pressed or to hold) goes untagged.
            std::vector<MeshRenderer*> meshes;
            go->GetComponentsInChildren<MeshRenderer>(meshes, true);
            if (!meshes.empty()) {
                EXPECT_TRUE(go->CompareTag("Obstacle"))
                    << "a prop part without the tag neither hits nor kills";
            }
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

    // Hazard fixtures act on the doll directly or through a prop they hold; they are no prop themselves.
    const bool fixture = root->GetComponent<MicrowaveBehavior>() || root->GetComponent<CreateWall>() ||
                         root->GetComponent<SwitchAction>();
    if (StartsWith(path, "Props/") && !piece && !fixture) {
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

    auto shotHurts = [&](GameObject* shot, Transform* parent, const char* what) {
        ASSERT_NE(shot, nullptr) << what << " shoots nothing";
        EXPECT_NE(shot->GetComponentInChildren<Rigidbody>(true), nullptr) << what << ": nothing to push";
        EXPECT_FALSE(AllBelow<Collider>(shot).empty()) << what;
        for (Collider* c : AllBelow<Collider>(shot)) {
            EXPECT_TRUE(c->CompareTag("Obstacle") && c->GetGameObject()->Layer() == obstacle)
                << what << ": an untagged shot never hurts the doll";
        }
        ASSERT_NE(parent, nullptr) << what << " has no parent for its shots";
        EXPECT_NE(parent->GetGameObject()->GetComponentInParent<ItemController>(true), nullptr)
            << what << ": the doll finds no prop above the shot";
    };
    for (CannonFire* cannon : AllBelow<CannonFire>(root)) {
        SCOPED_TRACE(PathOf(cannon->GetGameObject()));
        shotHurts(FieldOf<Ref<GameObject>>(cannon, "_cannonBullet")->Get(), FieldOf<Ref<Transform>>(cannon, "_cannon")->Get(),
                  "cannon");
        EXPECT_TRUE(*FieldOf<Ref<Transform>>(cannon, "_initialPosition")) << "no muzzle";
    }
    for (GunFire* gun : AllBelow<GunFire>(root)) {
        SCOPED_TRACE(PathOf(gun->GetGameObject()));
        GameObject* bullet = FieldOf<Ref<GameObject>>(gun, "_bullet")->Get();
        shotHurts(bullet, FieldOf<Ref<Transform>>(gun, "_initialPos")->Get(), "gun");
        if (bullet) {
            EXPECT_NE(bullet->GetComponentInChildren<BulletControl>(true), nullptr) << "bullets would pile up";
        }
        EXPECT_GT(*FieldOf<float>(gun, "_timeInterval"), 0) << "a shot every frame";
    }
    for (CreateWall* wall : AllBelow<CreateWall>(root)) {
        SCOPED_TRACE(PathOf(wall->GetGameObject()));
        GameObject* brick = FieldOf<Ref<GameObject>>(wall, "_brickPrefabs")->Get();
        ASSERT_NE(brick, nullptr);
        ASSERT_FALSE(AllBelow<Rigidbody>(brick).empty());
        for (Rigidbody* rb : AllBelow<Rigidbody>(brick))
            EXPECT_TRUE(rb->IsKinematic()) << "a dynamic brick brings the wall down while it is built";
    }
    for (ActiveFire* fire : AllBelow<ActiveFire>(root)) {
        SCOPED_TRACE(PathOf(fire->GetGameObject()));
        EXPECT_FALSE(fire->FireFXs().empty());
        Rigidbody* body = fire->GetComponentInParent<Rigidbody>(true);
        if (!body || body->IsKinematic()) continue;
        for (auto& fx : fire->FireFXs()) {
            ASSERT_TRUE(fx);
            EXPECT_TRUE(*FieldOf<bool>(fx.Get(), "_playOnAwake")) << "a dynamic fire catches on its first touch of the "
                                                                     "floor: author it lit";
        }
    }
    for (GasDrumAction* drum : AllBelow<GasDrumAction>(root)) {
        SCOPED_TRACE(PathOf(drum->GetGameObject()));
        ItemController* item = FieldOf<Ref<ItemController>>(drum, "_itemController")->Get();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(IsUnder(drum->GetGameObject(), item->GetGameObject())) << "the drum's own prop";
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

        // The bomb is switched off as it goes off; an effect inside it would never show. So is a
        // drum that blows the doll up.
        const auto bombs = AllBelow<ItemExplosion>(root);
        std::vector<ItemController*> blasts(bombs.begin(), bombs.end());
        for (GasDrumAction* drum : AllBelow<GasDrumAction>(root)) {
            ItemController* item = FieldOf<Ref<ItemController>>(drum, "_itemController")->Get();
            if (item && item->TypeDestroy() == DestroyStatement::Explosion) blasts.push_back(item);
        }
        for (ItemController* bomb : blasts) {
            SCOPED_TRACE(PathOf(bomb->GetGameObject()));
            ASSERT_NE(bomb->VfxItem(), nullptr);
            EXPECT_FALSE(IsUnder(bomb->VfxItem()->GetGameObject(), bomb->GetGameObject()));
        }

        for (CannonFire* cannon : AllBelow<CannonFire>(root)) {
            SCOPED_TRACE(PathOf(cannon->GetGameObject()));
            EXPECT_TRUE(*FieldOf<Ref<Transform>>(cannon, "_dollTransform")) << "the cannon aims at nothing";
            EXPECT_TRUE(*FieldOf<Ref<CreateWall>>(cannon, "_wall")) << "the cannon looses no wall";
        }
        for (MicrowaveBehavior* oven : AllBelow<MicrowaveBehavior>(root)) {
            SCOPED_TRACE(PathOf(oven->GetGameObject()));
            EXPECT_EQ(FieldOf<Ref<RagdollController>>(oven, "_dogDollController")->Get(), dolls[0]);
            EXPECT_EQ(FieldOf<Ref<Transform>>(oven, "_dogDoll")->Get(), doll->GetTransform());
        }
        // Played untouched, a cannon must stay armed until its wall is complete: bricks made after
        // the shot would stay kinematic for good.
        if (!AllBelow<CannonFire>(root).empty()) {
            GameObject* live = Instantiate(root);
            live->SetActive(true);
            for (int frame = 0; frame < 600; ++frame) {
                h.Frame();
                bool built = true, fired = false;
                for (CreateWall* wall : AllBelow<CreateWall>(live)) built = built && wall->IsBuilt();
                for (CannonFire* cannon : AllBelow<CannonFire>(live)) fired = fired || cannon->IsFired();
                if (fired && !built) ADD_FAILURE() << "a cannon fired before its wall stands, frame " << frame;
                if (built || fired) break;
            }
            Destroy(live);
            h.Frame();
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
    for (int n = 1; n <= 40; ++n)
        EXPECT_TRUE(has("LevelData/LevelStage_" + std::to_string(n))) << n;
    for (const char* prop : {"Blade", "Spikes", "Bat", "Anvil", "Boulder", "Taser", "LiveWire", "Bomb", "FlameThrower",
                             "Campfire", "Torch", "GasDrum", "Cannon", "BrickWall", "Gun", "Microwave", "Saw", "Hammer",
                             "Switch", "Pieces/CannonBall", "Pieces/Brick", "Pieces/Bullet"})
        EXPECT_TRUE(has(std::string("Props/") + prop)) << prop;
    for (const char* prop : {"Car", "CarDraggable", "Bumper", "GravityZone", "HangContainer", "Ladder", "Rope", "Spinner"})
        EXPECT_TRUE(has(std::string("Props/") + prop)) << prop;
}

} // namespace
