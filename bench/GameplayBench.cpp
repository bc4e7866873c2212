// Cost of building the gameplay screen without fades: from Manager::Load("GamePlay") to the frame
// on which the level instance is in place and the status is StartGame. The level is the test
// fixture LevelStage_3: 100 objects with colliders and renderers.
#include "Figures.h"

#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"

#include "Tessarine/ScenesManager/Manager.h"
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace platform;
using Tessarine::ScenesManager::Manager;
using VarkoGames::UserSaveData::UserDataLevelManager;

constexpr int BENCH_LEVEL = 3;

// The game's assets with the test fixtures as LevelData, as links in a temporary folder.
std::filesystem::path MakeAssetRoot() {
    namespace fs = std::filesystem;
    // mkdtemp writes the chosen name over the X's in this string, so it has to be a mutable
    // buffer. An empty path tells the caller that it failed.
    std::string pattern = (fs::temp_directory_path() / "ragdoll-bench-gameplay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path root = pattern, game = RAGDOLL_ASSET_DIR;
    const fs::path fixtures = fs::path(__FILE__).parent_path().parent_path() / "tests/fixtures/assets";
    // Resources is left out because it must be a real folder here. Were it a link, the LevelData
    // link made below would land inside the game's own assets.
    for (auto& e : fs::directory_iterator(game))
        if (e.path().filename() != "Resources") fs::create_symlink(e.path(), root / e.path().filename());
    fs::create_directories(root / "Resources");
    for (auto& e : fs::directory_iterator(game / "Resources"))
        if (e.path().filename() != "LevelData") fs::create_symlink(e.path(), root / "Resources" / e.path().filename());
    fs::create_directory_symlink(fixtures / "Resources" / "LevelData", root / "Resources" / "LevelData");
    return root;
}

// The previous controller can still be the current instance after a load is requested, so it is
// rejected by identity. With an empty reference, whichever controller is present can qualify.
bool LevelInPlace(const Ref<GamePlayController>& previous) {
    GamePlayController* gameplay = GamePlayController::Instance();
    if (!gameplay || gameplay == previous.Get() || !gameplay->CurrentLevel()) return false;
    GameManager* manager = gameplay->GameManger();
    return manager && manager->StatusGame == GameplayEventType::StartGame;
}

void BM_GameplayLoad(benchmark::State& state) {
    Screen::SetSize(540, 960);
    Harness::Options options;
    options.openPrefs = false;
    Harness h(options);
    const std::filesystem::path root = MakeAssetRoot();
    if (root.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // The root has to be switched before the first scene load, or the level would be looked up
    // outside the fixtures.
    Resources::SetAssetRoot(root);
    UserDataLevelManager::ResetInstance();
    UserDataLevelManager::Instance().SetLevelIndex(BENCH_LEVEL);
    PlayerPrefs::SetInt("Tutorial_LVL_1", 1);
    PlayerPrefs::SetInt("Tutorial_LVL_2", 2);
    Manager::SetSceneFadeDuration(0);
    // This first load is untimed: it proves the setup works and leaves a running gameplay screen
    // for each timed load to replace.
    if (!h.LoadScene("GamePlay") || !h.RunUntil([] { return LevelInPlace({}); }, 2)) {
        state.SkipWithError("the gameplay screen does not build its level");
        return;
    }
    for (auto _ : state) {
        // Taken before Load, so the loop below can tell the new controller from the one being
        // replaced.
        Ref<GamePlayController> previous(GamePlayController::Instance());
        Manager::Load(GamePlayController::GAMEPLAY_SCENE_NAME);
        int frames = 0;
        // The counter rises only after a frame that leaves the level missing. Success on the first
        // frame ends with 0 and on the tenth with 9, so 10 means that all ten frames failed.
        do {
            h.Frame();
        } while (!LevelInPlace(previous) && ++frames < 10);
        if (frames >= 10) {
            state.SkipWithError("the level was not in place within 10 frames");
            break;
        }
    }
    // A timed-out load breaks out of the loop instead of returning, so this cleanup still runs.
    // The asset root is reset before its folder goes away. remove_all deletes the links
    // themselves, not the game files they point to, and the error code keeps a failed removal from
    // throwing.
    UserDataLevelManager::ResetInstance();
    Resources::UnloadUnusedAssets();
    Resources::SetAssetRoot({});
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_GameplayLoad)->Unit(benchmark::kMillisecond);

// Nanoseconds to milliseconds: 8000000 becomes 8.
static bench::RegisterFigure f("screens.load_gameplay_ms", "ms",
                               [](const bench::Results& r) { return r.at("BM_GameplayLoad") / 1e6; });

} // namespace
