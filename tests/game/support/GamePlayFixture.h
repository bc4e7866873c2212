// The gameplay screen under test: the game's own assets with the fixture levels of
// tests/fixtures/assets/Resources/LevelData in place of the shipped ones, recorded analytics,
// a ready firebase, and helpers to open the screen on a saved level and to touch the world.
#pragma once

#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace gameplaytest {

using namespace platform;

// Links to every asset folder of the game, with LevelData taken from the fixtures. Made once per
// test process and removed when it ends.
class GameplayAssetRoot {
public:
    static const std::filesystem::path& Path() {
        static GameplayAssetRoot root;
        return root._path;
    }

private:
    GameplayAssetRoot() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "ragdoll-gameplay-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
        const fs::path game = RAGDOLL_ASSET_DIR;
        for (auto& e : fs::directory_iterator(game))
            if (e.path().filename() != "Resources") fs::create_symlink(e.path(), _path / e.path().filename());
        fs::create_directories(_path / "Resources");
        for (auto& e : fs::directory_iterator(game / "Resources"))
            if (e.path().filename() != "LevelData") fs::create_symlink(e.path(), _path / "Resources" / e.path().filename());
        fs::create_directory_symlink(fs::path(RAGDOLL_TEST_ASSETS) / "Resources" / "LevelData", _path / "Resources" / "LevelData");
    }
    ~GameplayAssetRoot() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    std::filesystem::path _path;
};

class GamePlayScreen : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        VarkoGames::UserSaveData::UserDataLevelManager::ResetInstance();
        Resources::SetAssetRoot(GameplayAssetRoot::Path());
        Resources::UnloadUnusedAssets();
        h = std::make_unique<Harness>();
        sdk::Sdk::Use(analytics);
        sdk::Sdk::Use(app);
        FirebaseManager::instance();
        h->Frame();
        ASSERT_TRUE(app->Answer(sdk::DependencyStatus::Available));
        h->Frame();
        ASSERT_TRUE(FirebaseManager::FirebaseReady());
    }
    void TearDown() override {
        h.reset();
        Resources::UnloadUnusedAssets();
        Resources::SetAssetRoot({});
        VarkoGames::UserSaveData::UserDataLevelManager::ResetInstance();
        Screen::Reset();
    }

    static VarkoGames::UserSaveData::UserDataLevelManager& Progress() {
        return VarkoGames::UserSaveData::UserDataLevelManager::Instance();
    }
    // Both tutorial levels count as won unless `tutorials` is set.
    void SaveProgress(int level, bool tutorials = false) {
        Progress().SetLevelIndex(level);
        PlayerPrefs::SetInt("Tutorial_LVL_1", tutorials ? 0 : 1);
        PlayerPrefs::SetInt("Tutorial_LVL_2", tutorials ? 0 : 2);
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

    // Where a world point shows on screen through the game camera.
    static Vector2 ScreenOf(Vector3 world) {
        Vector3 p = Gm()->GameCamera()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static Vector2 ScreenOf(const std::string& objectName) {
        return ScreenOf(FindGameObject(objectName)->GetTransform()->Position());
    }

    int CountEvents(const std::string& name) const {
        int n = 0;
        for (auto& e : analytics->Events()) n += e.Name == name;
        return n;
    }
    // The integer stage_id of every event of that name, in order.
    std::vector<std::int64_t> StageIds(const std::string& name) const {
        std::vector<std::int64_t> ids;
        for (auto& e : analytics->Events())
            if (e.Name == name)
                for (auto& p : e.Parameters)
                    if (p.Name == "stage_id") ids.push_back(std::get<std::int64_t>(p.Value));
        return ids;
    }

    std::unique_ptr<Harness> h;
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    std::shared_ptr<testsupport::ScriptedFirebaseApp> app = std::make_shared<testsupport::ScriptedFirebaseApp>();
};

} // namespace gameplaytest
