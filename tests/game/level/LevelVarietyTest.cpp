// What levels 11-40 offer between them: every way the doll can break in at least four of them, and
// every hazard and physical prop the game has in at least two. A prop kind whose code is not part
// of the program is not asked for.
#include "game/doll/RagdollController.h"
#include "game/props/ItemController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int FIRST_AUTHORED = 11, LAST_TEMPLATE = 40;

// The component types under a level's root, by name.
std::set<std::string> VarietyComponentNames(GameObject* root) {
    std::set<std::string> names;
    std::vector<Component*> all;
    root->GetComponentsInChildren<Component>(all, true);
    for (Component* c : all)
        names.insert(c->TypeName());
    return names;
}

// The ways the level's props and hazards break the doll: each prop's kind, the oven's burn and the
// rope's snap.
std::set<DestroyStatement> VarietyKillKinds(GameObject* root, const std::set<std::string>& components) {
    std::set<DestroyStatement> kinds;
    std::vector<ItemController*> props;
    root->GetComponentsInChildren<ItemController>(props, true);
    for (ItemController* p : props)
        kinds.insert(p->TypeDestroy());
    if (components.count("MicrowaveBehavior")) kinds.insert(DestroyStatement::BurnDestroy);
    if (components.count("RopeController")) kinds.insert(DestroyStatement::TouchDestroy);
    return kinds;
}

class LevelVariety : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::UnloadUnusedAssets();
        for (int n = FIRST_AUTHORED; n <= LAST_TEMPLATE; ++n) {
            GameObject* root = Resources::Load("LevelData/LevelStage_" + std::to_string(n));
            ASSERT_NE(root, nullptr) << n;
            components[n] = VarietyComponentNames(root);
            kinds[n] = VarietyKillKinds(root, components[n]);
        }
    }
    void TearDown() override { Resources::UnloadUnusedAssets(); }

    Harness h;
    std::map<int, std::set<std::string>> components;
    std::map<int, std::set<DestroyStatement>> kinds;
};

TEST_F(LevelVariety, EveryDeathKindInAtLeastFourLevels) {
    for (DestroyStatement kind :
         {DestroyStatement::TouchDestroy, DestroyStatement::CollisionDestroy,
          DestroyStatement::ElectricDestroy, DestroyStatement::Explosion, DestroyStatement::BurnDestroy}) {
        int levels = 0;
        for (auto& [n, k] : kinds)
            levels += k.count(kind) ? 1 : 0;
        EXPECT_GE(levels, 4) << "death kind " << static_cast<int>(kind);
    }
}

TEST_F(LevelVariety, EveryHazardAndPhysicalPropInAtLeastTwoLevels) {
    for (const char* type :
         {"ActiveFire", "GasDrumAction", "CannonFire", "CreateWall", "GunFire", "MicrowaveBehavior",
          "SawAction", "HammerAction", "SwitchAction", "Car", "CustomForceBehavior", "GravityZone",
          "HangContainer", "LadderAction", "RopeController", "AutoRotate"}) {
        if (!ComponentRegistry::Find(std::string(type))) continue;
        int levels = 0;
        for (auto& [n, c] : components)
            levels += c.count(type) ? 1 : 0;
        EXPECT_GE(levels, 2) << type;
    }
}

// The finale brings several of them together.
TEST_F(LevelVariety, TheLastLevelCombinesSeveralProps) {
    std::vector<ItemController*> props;
    Resources::Load("LevelData/LevelStage_40")->GetComponentsInChildren<ItemController>(props, true);
    EXPECT_GE(props.size(), 4u);
    EXPECT_GE(kinds[LAST_TEMPLATE].size(), 3u);
}

} // namespace
