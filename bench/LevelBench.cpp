// The shipped levels 1-40 as the bot plays them, headless at 1/60 s per frame: the time of each
// play frame (physics and game logic, the frames that build or tear down a level left out), as
// p50 and p99 of the worst level; and the cost of building a level, from instantiating its
// template to the end of its first frame, worst level. Each benchmark runs once.
#include "Figures.h"

#include "game/autoplay/AutoplayBot.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"

#include "Tessarine/ScenesManager/Manager.h"
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/render/Screen.h"
#include "platform/math/Random.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using Tessarine::ScenesManager::Manager;
using VarkoGames::UserSaveData::UserDataLevelManager;

constexpr int LAST_LEVEL = 40;

// Filled by the benchmarks below, read by the figures; a figure whose benchmark did not finish
// is left out.
std::map<std::string, double>& Measured() {
    static std::map<std::string, double> m;
    return m;
}

double Measure(const std::string& name) {
    auto it = Measured().find(name);
    if (it == Measured().end()) throw std::runtime_error("not measured: " + name);
    return it->second;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

double Since(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

// `tutorials`: the first two levels open frozen under their tutorial until a touch.
constexpr int BOT_SEED = 20261223;

void OpenGameplay(Harness& h, int level, bool tutorials) {
    Resources::SetAssetRoot({});
    UserDataLevelManager::ResetInstance();
    UserDataLevelManager::Instance().SetLevelIndex(level);
    if (!tutorials) {
        PlayerPrefs::SetInt("Tutorial_LVL_1", 1);
        PlayerPrefs::SetInt("Tutorial_LVL_2", 2);
    }
    Manager::SetSceneFadeDuration(0);
    h.LoadScene("GamePlay");
}

void BM_LevelPlayFrames(benchmark::State& state) {
    Screen::SetSize(540, 960);
    for (auto _ : state) {
        Harness h;
        Random::InitState(BOT_SEED); // the same play every run, as the program's bot runs
        // The tutorials' frozen starts are not play; they are left out.
        OpenGameplay(h, 1, false);
        AutoplayBot::Options options;
        options.lastLevel = LAST_LEVEL;
        std::string lastLine;
        AutoplayBot bot(options, [&](const std::string& line) { lastLine = line; });
        std::map<int, std::vector<double>> frames; // microseconds per play frame, by level
        Ref<GameObject> inPlace;                    // the level instance seen before the frame
        int framesInPlace = 0;
        // Two hours of game at most, in case a level never ends.
        for (int n = 0; n < 60 * 60 * 120 && bot.State() == AutoplayBot::Outcome::Playing; ++n) {
            bot.Step();
            GamePlayController* before = GamePlayController::Instance();
            GameObject* level = before ? before->CurrentLevel() : nullptr;
            const int index = before ? before->CurrentLevelIndex() : 0;
            framesInPlace = level && inPlace.Get() == level ? framesInPlace + 1 : 0;
            inPlace = level;
            const auto t = Clock::now();
            h.Frame();
            const double us = Since(t);
            GamePlayController* after = GamePlayController::Instance();
            // A play frame starts and ends on the same level, which has had its first frame.
            if (level && framesInPlace >= 1 && after == before && after->CurrentLevel() == level) frames[index].push_back(us);
        }
        if (bot.State() != AutoplayBot::Outcome::AllWon) {
            state.SkipWithError(
                ("the bot did not win levels 1-" + std::to_string(LAST_LEVEL) + ": " + lastLine).c_str());
            break;
        }
        double p50 = 0, p99 = 0;
        for (auto& [level, us] : frames) {
            p50 = std::max(p50, Percentile(us, 0.5));
            p99 = std::max(p99, Percentile(us, 0.99));
        }
        Measured()["frame_p50_us"] = p50;
        Measured()["frame_p99_us"] = p99;
    }
    UserDataLevelManager::ResetInstance();
    Resources::UnloadUnusedAssets();
}
BENCHMARK(BM_LevelPlayFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each level's template instantiated into the gameplay screen in place of the one it built, timed
// to the end of the next frame (Awake, Start, bodies and joints made, first step and draw).
void BM_LevelLoad(benchmark::State& state) {
    Screen::SetSize(540, 960);
    for (auto _ : state) {
        Harness h;
        OpenGameplay(h, 1, false);
        h.Frames(30);
        double worst = 0;
        for (int n = 1; n <= LAST_LEVEL; ++n) {
            GameObject* level = Resources::Load("LevelData/LevelStage_" + std::to_string(n));
            if (!level) {
                state.SkipWithError(("no template for level " + std::to_string(n)).c_str());
                return;
            }
            if (GamePlayController* gameplay = GamePlayController::Instance())
                if (GameObject* current = gameplay->CurrentLevel()) Destroy(current);
            h.Frame();
            const auto t = Clock::now();
            GameObject* copy = Instantiate(level);
            copy->SetActive(true);
            h.Frame();
            worst = std::max(worst, Since(t) / 1000);
            Destroy(copy);
            h.Frame();
        }
        Measured()["load_ms"] = worst;
    }
    UserDataLevelManager::ResetInstance();
    Resources::UnloadUnusedAssets();
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

const bench::RegisterFigure p99("level.frame_p99_us", "us", [](const bench::Results&) { return Measure("frame_p99_us"); });
const bench::RegisterFigure p50("level.frame_p50_us", "us", [](const bench::Results&) { return Measure("frame_p50_us"); });
const bench::RegisterFigure load("level.load_ms", "ms", [](const bench::Results&) { return Measure("load_ms"); });

} // namespace
