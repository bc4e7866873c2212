// ragdoll: the game, windowed or headless, and the inspection flags for testers.
#include "app/CommandLine.h"

#include "game/autoplay/AutoplayBot.h"
#include "game/common/Const.h"
#include "Tessarine/Utils/ErrorLogger.h"
#include "platform/math/Random.h"

#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/AppSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Os.h"
#include "platform/core/PendingIo.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/local/LocalSdk.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

using namespace platform;

namespace {

constexpr int AUTOPLAY_SEED = 20261223;

std::atomic<bool> g_interrupted{false};

void OnSignal(int) { g_interrupted = true; }

int Fail(const std::string& line) {
    std::fprintf(stderr, "ragdoll: %s\n", line.c_str());
    return 2;
}

// The main loop until a quit, a frame or time limit, or Ctrl+C; then the orderly quit.
int Run(const CommandLine& cl) {
    std::unique_ptr<Clock> clock;
    VirtualClock* virtualClock = nullptr;
    if (cl.headless) {
        auto v = std::make_unique<VirtualClock>();
        virtualClock = v.get();
        clock = std::move(v);
    } else {
        clock = std::make_unique<MonotonicClock>();
        std::string why;
        if (!Display::OpenWindow(WindowOptions{}, &why))
            Debug::LogWarning("No window (" + why + "): running without one (Ctrl+C quits).");
    }
    // Headless screenshots need a context of their own; it draws only the final frame.
    if (!cl.screenshot.empty() && !Display::IsOpen()) {
        std::string why;
        if (!Display::OpenOffscreen(540, 960, &why)) {
            std::fprintf(stderr, "ragdoll: --screenshot: %s\n", why.c_str());
            return 1;
        }
    }
    // A bot run is repeatable: the same seed gives the same sparks, debris and bot choices.
    if (cl.autoplay) Random::InitState(AUTOPLAY_SEED);
    Engine engine(std::move(clock));
    // Errors and exceptions of every run land in the day's log file in the data folder.
    Tessarine::Utils::ErrorLogger::Initialize();
    std::string scene = cl.scene.empty() ? "Main" : cl.scene;
    if (!SceneManager::LoadScene(scene)) return 1;

    std::unique_ptr<AutoplayBot> bot;
    if (cl.autoplay) {
        AutoplayBot::Options options;
        options.firstLevel = static_cast<int>(cl.firstLevel);
        options.lastLevel = static_cast<int>(cl.lastLevel);
        options.usePlans = !cl.noPlans;
        options.goOnAfterLoss = cl.noPlans;
        bot = std::make_unique<AutoplayBot>(options);
    }

    auto wallStart = std::chrono::steady_clock::now();
    auto nextDue = wallStart;
    double start = engine.GetClock().Now();
    long long frames = 0;
    while (!engine.QuitRequested() && !g_interrupted) {
        if (cl.frames && frames >= *cl.frames) break;
        if (cl.seconds && engine.GetClock().Now() - start >= *cl.seconds - 1e-9) break;
        if (virtualClock) {
            double step = cl.frameTime;
            if (cl.realtime) {
                // On the wall clock, as on a phone: I/O in flight holds nothing, and a slow frame
                // lets the game's time catch up instead of falling behind.
                double wall =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
                step = std::max(step, wall - (virtualClock->Now() - start));
            } else {
                PendingIo::WaitAll();
            }
            virtualClock->Advance(step);
        }
        if (bot) {
            bot->Step();
            if (bot->State() != AutoplayBot::Outcome::Playing) break;
        }
        engine.Frame();
        ++frames;
        if (virtualClock && cl.realtime) {
            auto due = wallStart + std::chrono::duration<double>(virtualClock->Now() - start);
            std::this_thread::sleep_until(due);
        } else if (!virtualClock) {
            // Paced to the target rate as it is now; after a stall, pacing starts afresh rather
            // than rushing frames to catch up.
            int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
            auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
            auto now = std::chrono::steady_clock::now();
            nextDue = nextDue + period < now - period ? now : nextDue + period;
            std::this_thread::sleep_until(nextDue);
        }
    }
    int status = 0;
    if (bot) {
        // Stopped early (a frame or time limit, Ctrl+C): the level in play is not won.
        if (bot->State() == AutoplayBot::Outcome::Playing) bot->Abandon();
        if (bot->State() != AutoplayBot::Outcome::AllWon) status = 1;
        bot.reset();
    }
    if (!cl.screenshot.empty()) {
        std::string why;
        auto* render = engine.GetSystem<RenderSystem>();
        if (!render || !render->Screenshot(cl.screenshot, &why)) {
            std::fprintf(stderr, "ragdoll: --screenshot: %s\n", render ? why.c_str() : "no renderer");
            status = 1;
        }
    }
    engine.Shutdown();
    PlayerPrefs::Close();
    Display::Close();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    if (auto err = CommandLine::Parse(argc, argv, cl); !err.empty()) return Fail(err);
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }

    std::filesystem::path dataDir = cl.dataDir.empty() ? Application::DefaultDataPath() : std::filesystem::path(cl.dataDir);
    std::error_code ec;

    // Inspection reads what is there and changes nothing, not even by creating the folder.
    if (cl.printEvents) return platform::sdk::LocalSdk::PrintEvents(dataDir, cl.tail, stdout, stderr);
    if (cl.printPrefs && cl.setPrefs.empty()) {
        Debug::SetConsoleEnabled(true);
        std::vector<std::pair<std::string, std::string>> prefs;
        std::string error;
        if (!PlayerPrefs::ReadFileAsText(dataDir / "prefs.db", prefs, error)) {
            std::fprintf(stderr, "ragdoll: --prefs: %s\n", error.c_str());
            return 1;
        }
        for (auto& [k, v] : prefs) std::printf("%s=%s\n", k.c_str(), v.c_str());
        return 0;
    }

    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir, ec)) return Fail("--data-dir: cannot use folder '" + dataDir.string() + "'");
    Application::SetPersistentDataPath(dataDir);

    if (cl.printPrefs || !cl.setPrefs.empty()) {
        Debug::SetConsoleEnabled(true);
        PlayerPrefs::Open(dataDir / "prefs.db");
        for (auto& [k, v] : cl.setPrefs) PlayerPrefs::SetString(k, v);
        bool ok = cl.setPrefs.empty() || PlayerPrefs::Save();
        if (cl.printPrefs)
            for (auto& [k, v] : PlayerPrefs::AllAsText()) std::printf("%s=%s\n", k.c_str(), v.c_str());
        PlayerPrefs::Close();
        return ok ? 0 : 1;
    }

    std::string error;
    std::filesystem::path config = cl.configFile.empty() ? AppSettings::DefaultFile() : std::filesystem::path(cl.configFile);
    if (!cl.configFile.empty() || std::filesystem::exists(config, ec)) {
        if (!AppSettings::LoadFile(config, AppSettings::Current(), error)) return Fail("--config: " + error);
    }
    // Nobody is there to press the test ads' close buttons.
    AppSettings::Current().testAdNetwork.autoClose = cl.headless || cl.autoplay;
    if (cl.offline) Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    if (cl.online) Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    os::IgnoreBrokenPipes();
    PlayerPrefs::Open(dataDir / "prefs.db");
    if (cl.level) VarkoGames::UserSaveData::UserDataLevelManager::Instance().SetLevelIndex(static_cast<std::int32_t>(*cl.level));
    if (cl.autoplay) {
        VarkoGames::UserSaveData::UserDataLevelManager::Instance().SetLevelIndex(static_cast<std::int32_t>(cl.firstLevel));
        // A player who has reached level N has won the tutorial levels before it, so level N plays
        // the same whether the run starts there or reaches it.
        if (cl.firstLevel > 1) PlayerPrefs::SetInt(Const::Tutorial_Level_1, 1);
        if (cl.firstLevel > 2) PlayerPrefs::SetInt(Const::Tutorial_Level_2, 2);
    }
    return Run(cl);
}
