// The gameplay screen under test: the game's own assets with the fixture levels of
// tests/fixtures/assets/Resources/LevelData in place of the shipped ones, recorded analytics,
// a ready firebase, and helpers to open the screen on a saved level and to touch the world.
#pragma once

#include "game/support/GameplayTest.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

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

class GamePlayScreen : public GameplayTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreen(540, 960, GameplayAssetRoot::Path()));
        ASSERT_TRUE(FirebaseManager::FirebaseReady());
    }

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
};

} // namespace gameplaytest
