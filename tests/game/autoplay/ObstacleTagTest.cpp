// The doll is hurt only by colliders tagged "Obstacle", so in the shipped prefabs and levels every
// solid collider with that tag wears a mesh the player sees (on its own object or below it): a
// grip, rail or stand that exists to be pressed or to hold is left untagged. Triggers touch
// nothing and are not asked. And the plates that go off when something tagged lands on them (the
// cannon's, the trip switch's) still go off under the real props.
#include "game/common/Const.h"

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Resource names (below Resources, without .json) of the shipped prefabs and levels.
std::vector<std::string> ShippedTemplates() {
    namespace fs = std::filesystem;
    const fs::path resources = fs::path(RAGDOLL_ASSET_DIR) / "Resources";
    std::vector<std::string> names;
    for (const char* folder : {"Props", "Props/Pieces", "LevelData"})
        for (auto& e : fs::directory_iterator(resources / folder))
            if (e.path().extension() == ".json")
                names.push_back(std::string(folder) + "/" + e.path().stem().string());
    return names;
}

bool WearsAMesh(GameObject* go) {
    std::vector<Renderer*> renderers;
    go->GetComponentsInChildren<Renderer>(renderers, true);
    for (Renderer* r : renderers)
        if (r->Enabled() && (dynamic_cast<MeshRenderer*>(r) || dynamic_cast<SkinnedMeshRenderer*>(r)))
            return true;
    return false;
}

std::string PathOf(GameObject* go) {
    std::string path = go->Name();
    for (Transform* t = go->GetTransform()->Parent(); t; t = t->Parent())
        path = t->GetGameObject()->Name() + "/" + path;
    return path;
}

TEST(ObstacleTags, EveryTaggedSolidColliderInTheShippedPrefabsAndLevelsWearsAVisibleMesh) {
    Harness h;
    const std::vector<std::string> names = ShippedTemplates();
    ASSERT_GE(names.size(), 60u);
    for (const std::string& name : names) {
        GameObject* root = Resources::Load(name);
        ASSERT_NE(root, nullptr) << name;
        std::vector<Collider*> colliders;
        root->GetComponentsInChildren<Collider>(colliders, true);
        for (Collider* c : colliders) {
            GameObject* go = c->GetGameObject();
            if (c->IsTrigger() || !go->CompareTag(Const::LayerObstacle)) continue;
            EXPECT_TRUE(WearsAMesh(go)) << name << ": " << PathOf(go) << " is tagged but shows nothing";
        }
    }
    Resources::UnloadUnusedAssets();
}

// Each real prop dropped on the cannon's plate fires a ball, and on the switch's plate lets the
// weight fall.
TEST(ObstacleTags, TheCannonAndTheSwitchGoOffUnderEveryRealPropDroppedOnThem) {
    for (const char* prop : {"Boulder", "Bat", "Anvil", "Spikes", "Torch", "Taser"}) {
        for (const char* plate : {"Cannon", "Switch"}) {
            SCOPED_TRACE(std::string(prop) + " on the " + plate);
            Harness h;
            GameObject* floor = GameObject::Create("Floor");
            floor->GetTransform()->SetPosition({0, -0.5f, 0});
            floor->GetTransform()->SetLocalScale({20, 1, 20});
            floor->AddComponent<BoxCollider>();
            GameObject* hazard = Instantiate(Resources::Load(std::string("Props/") + plate), Vector3{0, 0, 0},
                                             Quaternion::identity());
            const Vector3 over =
                std::string(plate) == "Cannon" ? Vector3{-0.95f, 1.2f, 0} : Vector3{0, 1.2f, 0};
            GameObject* dropped =
                Instantiate(Resources::Load(std::string("Props/") + prop), over, Quaternion::identity());
            for (Rigidbody* rb : [&] {
                     std::vector<Rigidbody*> all;
                     dropped->GetComponentsInChildren<Rigidbody>(all);
                     return all;
                 }())
                rb->SetKinematic(false);
            h.RunFor(1.5);
            if (std::string(plate) == "Cannon") {
                EXPECT_NE(FindGameObject("CannonBall(Clone)"), nullptr);
            } else {
                GameObject* weight = FindGameObject("Weight");
                ASSERT_NE(weight, nullptr);
                EXPECT_FALSE(weight->GetComponent<Rigidbody>()->IsKinematic());
            }
            (void)hazard;
            Resources::UnloadUnusedAssets();
        }
    }
}

} // namespace
