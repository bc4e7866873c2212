// What every test of the gameplay screen stands on: a portrait screen, fresh progress, the
// assets, a harness with recorded analytics and a firebase that has answered, and the opening of
// the screen on a saved level. Also the shipped level numbers, for tests run on every level.
#pragma once

#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gameplaytest {

// The level numbers that have a template in the shipped assets, in order.
inline std::vector<int> ShippedLevelNumbers() {
    namespace fs = std::filesystem;
    std::vector<int> numbers;
    const fs::path dir = fs::path(RAGDOLL_ASSET_DIR) / "Resources" / "LevelData";
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().stem().string();
        if (e.path().extension() != ".json" || name.rfind("LevelStage_", 0) != 0) continue;
        const int n = std::atoi(name.c_str() + 11);
        if (n > 0) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// On the shipped assets unless a test starts the screen on others.
class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override { StartScreen(540, 960); }
    void TearDown() override {
        h.reset();
        platform::Resources::UnloadUnusedAssets();
        platform::Resources::SetAssetRoot({});
        VarkoGames::UserSaveData::UserDataLevelManager::ResetInstance();
        platform::Screen::Reset();
    }
    // Assets from `assetRoot`, the shipped ones when it is empty.
    void StartScreen(int width, int height, const std::filesystem::path& assetRoot = {}) {
        platform::Screen::SetSize(width, height);
        VarkoGames::UserSaveData::UserDataLevelManager::ResetInstance();
        platform::Resources::SetAssetRoot(assetRoot);
        platform::Resources::UnloadUnusedAssets();
        h = std::make_unique<platform::Harness>();
        platform::sdk::Sdk::Use(analytics);
        platform::sdk::Sdk::Use(app);
        FirebaseManager::instance();
        h->Frame();
        ASSERT_TRUE(app->Answer(platform::sdk::DependencyStatus::Available));
        h->Frame();
    }

    static VarkoGames::UserSaveData::UserDataLevelManager& Progress() {
        return VarkoGames::UserSaveData::UserDataLevelManager::Instance();
    }
    // Both tutorial levels count as won unless `tutorials` is set.
    void SaveProgress(int level, bool tutorials = false) {
        Progress().SetLevelIndex(level);
        platform::PlayerPrefs::SetInt("Tutorial_LVL_1", tutorials ? 0 : 1);
        platform::PlayerPrefs::SetInt("Tutorial_LVL_2", tutorials ? 0 : 2);
    }
    // The engine opens the gameplay screen on the saved level; runs until the level is in place
    // and the game camera handed over.
    void Open(int level, bool tutorials = false) {
        SaveProgress(level, tutorials);
        ASSERT_TRUE(h->LoadScene("GamePlay"));
        ASSERT_TRUE(h->RunUntil([] { return Gm() && Gm()->GameCamera(); }, 2)) << "level never in place";
    }
    static GamePlayController* Gp() { return GamePlayController::Instance(); }
    static GameManager* Gm() { return Gp() ? Gp()->GameManger() : nullptr; }

    std::unique_ptr<platform::Harness> h;
    std::shared_ptr<testsupport::RecordingAnalytics> analytics =
        std::make_shared<testsupport::RecordingAnalytics>();
    std::shared_ptr<testsupport::ScriptedFirebaseApp> app =
        std::make_shared<testsupport::ScriptedFirebaseApp>();
};

} // namespace gameplaytest
