// ragdoll: the game, windowed or headless, and the inspection flags for testers.
#include "app/CommandLine.h"
#include "app/Startup.h"

#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/PlayRecorder.h"
#include "game/autoplay/PlayReplayer.h"
#include "game/common/Const.h"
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
#include "platform/core/TextEscape.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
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

// Held by the running game for as long as it runs.
constexpr const char* DATA_LOCK_FILE = "ragdoll.lock";

// KEY=VALUE lines; control characters of either are escaped, so a key holding a
// line break cannot pass for a line of its own.
void PrintPrefs(const std::vector<std::pair<std::string, std::string>>& prefs) {
    for (auto& [k, v] : prefs)
        std::printf("%s=%s\n", TextEscape::ControlCharacters(k).c_str(),
                    TextEscape::ControlCharacters(v).c_str());
}

int Fail(const std::string& line) {
    std::fprintf(stderr, "ragdoll: %s\n", line.c_str());
    return 2;
}

// Writes the recording's end; 1 with a line when nothing or not all of it was written.
int FinishRecording(PlayRecorder& recorder, const std::string& file) {
    recorder.Finish();
    if (!recorder.Started()) {
        std::fprintf(stderr, "ragdoll: --record: no level was played, '%s' holds nothing\n", file.c_str());
        return 1;
    }
    if (!recorder.WroteAll()) {
        std::fprintf(stderr, "ragdoll: --record: could not write all of '%s'\n", file.c_str());
        return 1;
    }
    return 0;
}

// Prints the replayed outcome; 1 with the recorded one on stderr when they differ.
int ReportReplay(const PlayReplayer& replayer) {
    const PlayRecording::Outcome& played = replayer.Outcome();
    const int level = replayer.Recording().header.level;
    std::printf("%s\n", PlayRecording::Describe(level, played).c_str());
    std::fflush(stdout);
    PlayRecording::Outcome recorded = replayer.Recording().outcome;
    recorded.templateIndex = played.templateIndex;
    if (played.SameAs(recorded)) return 0;
    std::fprintf(stderr, "ragdoll: --replay: the play went otherwise than recorded: %s\n",
                 PlayRecording::Describe(level, recorded).c_str());
    return 1;
}

// A tier given by the flag or the settings file stays; otherwise a window adapts from high, and
// everything else (headless runs, screenshots, replays) stays at high so pictures repeat.
void ChooseQuality(const CommandLine& cl, bool replaying, RenderQuality& quality) {
    std::optional<QualityTier> forced = cl.quality;
    if (!forced) forced = RenderQuality::Parse(AppSettings::Current().renderQuality);
    quality.Configure(forced, Display::IsWindow() && !replaying && cl.screenshot.empty());
}

// What one run holds from its start to its end.
struct Run {
    const CommandLine& cl;
    // The recording to play back, if any.
    std::optional<PlayRecording> replay;
    VirtualClock* virtualClock = nullptr;
    std::unique_ptr<PlayRecorder> recorder;
    std::unique_ptr<PlayReplayer> replayer;
};

bool LoadSettings(Run& run, int& status) {
    const CommandLine& cl = run.cl;
    std::error_code ec;
    std::string error;
    std::filesystem::path config =
        cl.configFile.empty() ? AppSettings::DefaultFile() : std::filesystem::path(cl.configFile);
    if (!cl.configFile.empty() || std::filesystem::exists(config, ec)) {
        if (!AppSettings::LoadFile(config, AppSettings::Current(), error)) {
            status = Fail("--config: " + error);
            return false;
        }
    }
    // Nobody is there to press the test ads' close buttons.
    AppSettings::Current().testAdNetwork.autoClose = cl.headless || cl.autoplay;
    if (cl.offline) Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    if (cl.online) Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    if (!cl.replayFile.empty()) {
        run.replay.emplace();
        if (!PlayRecording::Load(cl.replayFile, *run.replay, error)) {
            status = Fail("--replay: " + cl.replayFile + ": " + error);
            return false;
        }
        AppSettings::Current().testAdNetwork.autoClose = run.replay->header.adsCloseThemselves;
        Application::SetReachabilityOverride(run.replay->header.online
                                                 ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                 : NetworkReachability::NotReachable);
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    os::IgnoreBrokenPipes();
    return true;
}

void OpenPreferences(const Run& run, const std::filesystem::path& dataDir) {
    const CommandLine& cl = run.cl;
    PlayerPrefs::Open(dataDir / "prefs.db");
    if (cl.level)
        VarkoGames::UserSaveData::UserDataLevelManager::Instance().SetLevelIndex(
            static_cast<std::int32_t>(*cl.level));
    if (cl.autoplay) {
        VarkoGames::UserSaveData::UserDataLevelManager::Instance().SetLevelIndex(
            static_cast<std::int32_t>(cl.firstLevel));
        // A player who has reached level N has won the tutorial levels before it, so level N plays
        // the same whether the run starts there or reaches it.
        if (cl.firstLevel > 1) PlayerPrefs::SetInt(Const::Tutorial_Level_1, 1);
        if (cl.firstLevel > 2) PlayerPrefs::SetInt(Const::Tutorial_Level_2, 2);
    }
    if (run.replay) PlayReplayer::PrepareSave(run.replay->header);
}

bool OpenWindow(const Run& run, int& status) {
    const CommandLine& cl = run.cl;
    const PlayRecording* replay = run.replay ? &*run.replay : nullptr;
    int screenWidth = cl.width, screenHeight = cl.height;
    if (replay) {
        screenWidth = replay->header.screenWidth;
        screenHeight = replay->header.screenHeight;
    }
    if (!cl.headless) {
        WindowOptions options;
        options.width = screenWidth;
        options.height = screenHeight;
        // Recorded finger positions are pixels of one screen size.
        options.resizable = cl.recordFile.empty() && !replay;
        std::string why;
        if (!Display::OpenWindow(options, &why))
            Debug::LogWarning("No window (" + why + "): running without one (Ctrl+C quits).");
        if (replay && Display::IsOpen() &&
            (Screen::Width() != screenWidth || Screen::Height() != screenHeight)) {
            std::fprintf(
                stderr, "ragdoll: --replay: the window draws %dx%d pixels, the recording's screen is %dx%d\n",
                Screen::Width(), Screen::Height(), screenWidth, screenHeight);
            status = 1;
            return false;
        }
    }
    if (!Display::IsOpen()) Screen::SetSize(screenWidth, screenHeight);
    // Headless screenshots need a context of their own; it draws only the final frame, unless
    // --draw asks for every frame.
    if ((!cl.screenshot.empty() || cl.draw) && !Display::IsOpen()) {
        std::string why;
        if (!Display::OpenOffscreen(screenWidth, screenHeight, &why)) {
            std::fprintf(stderr, "ragdoll: %s: %s\n", cl.draw ? "--draw" : "--screenshot", why.c_str());
            status = 1;
            return false;
        }
        if (cl.draw) Display::SetDrawEveryFrame(true);
    }
    return true;
}

bool BeforeEngine(Run& run, int& status) {
    const CommandLine& cl = run.cl;
    if (!cl.recordFile.empty()) {
        PlayRecorder::Options options;
        // The bot seeds each level itself, in the same frame the recording starts.
        if (cl.autoplay) options.seed = AutoplayBot::LevelSeed(static_cast<int>(cl.firstLevel));
        options.adsCloseThemselves = AppSettings::Current().testAdNetwork.autoClose;
        run.recorder = std::make_unique<PlayRecorder>(cl.recordFile, options);
        std::string why;
        if (!run.recorder->Open(why)) {
            status = Fail("--record: " + why);
            return false;
        }
    }
    if (run.replay) run.replayer = std::make_unique<PlayReplayer>(std::move(*run.replay));
    // A bot run is repeatable: the same seed gives the same sparks, debris and bot choices.
    if (cl.autoplay) Random::InitState(AUTOPLAY_SEED);
    return true;
}

std::unique_ptr<Clock> MakeClock(Run& run) {
    // A replay's clock moves by the recorded steps, in a window too (paced to the wall clock).
    if (!run.cl.headless && run.cl.replayFile.empty()) return std::make_unique<MonotonicClock>();
    auto v = std::make_unique<VirtualClock>();
    run.virtualClock = v.get();
    return v;
}

// The main loop until a quit, a frame or time limit, or Ctrl+C; then the orderly quit.
int Loop(Run& run, Engine& engine) {
    const CommandLine& cl = run.cl;
    VirtualClock* virtualClock = run.virtualClock;
    PlayRecorder* recorder = run.recorder.get();
    PlayReplayer* replayer = run.replayer.get();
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
            if (replayer) step = replayer->StepBefore(step);
            virtualClock->Advance(step);
        }
        if (bot) {
            bot->Step();
            if (bot->State() != AutoplayBot::Outcome::Playing) break;
        }
        if (recorder) recorder->BeforeFrame();
        engine.Frame();
        ++frames;
        if (recorder) recorder->AfterFrame();
        if (replayer) {
            replayer->AfterFrame();
            if (replayer->Done()) break;
        }
        if (virtualClock && (cl.realtime || !cl.headless)) {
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
    if (recorder) status = std::max(status, FinishRecording(*recorder, cl.recordFile));
    if (replayer) status = std::max(status, ReportReplay(*replayer));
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
        if (!PlayerPrefs::ReadFileAsText(dataDir / "prefs.db", prefs, error, true)) {
            std::fprintf(stderr, "ragdoll: --prefs: %s\n", error.c_str());
            return 1;
        }
        PrintPrefs(prefs);
        return 0;
    }

    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir, ec)) return Fail("--data-dir: cannot use folder '" + dataDir.string() + "'");
    Application::SetPersistentDataPath(dataDir);

    // One running game per data folder: a second one would overwrite the first one's counters and
    // progress with its own. Inspection above only reads and needs no lock.
    bool heldElsewhere = false;
    if (std::string why; !os::LockForLife(dataDir / DATA_LOCK_FILE, heldElsewhere, &why)) {
        if (heldElsewhere)
            std::fprintf(stderr, "ragdoll: the data folder '%s' is in use by another running game\n",
                         dataDir.string().c_str());
        else
            std::fprintf(stderr, "ragdoll: --data-dir: %s\n", why.c_str());
        return 1;
    }

    if (cl.printPrefs || !cl.setPrefs.empty()) {
        Debug::SetConsoleEnabled(true);
        PlayerPrefs::Open(dataDir / "prefs.db");
        for (const CommandLine::Pref& p : cl.setPrefs) {
            if (p.kind == CommandLine::Pref::Kind::Int)
                PlayerPrefs::SetInt(p.key, p.intValue);
            else if (p.kind == CommandLine::Pref::Kind::Float)
                PlayerPrefs::SetFloat(p.key, p.floatValue);
            else
                PlayerPrefs::SetString(p.key, p.text);
        }
        bool ok = cl.setPrefs.empty() || PlayerPrefs::Save();
        if (cl.printPrefs) PrintPrefs(PlayerPrefs::AllAsText(true));
        PlayerPrefs::Close();
        return ok ? 0 : 1;
    }

    Run run{cl, std::nullopt, nullptr, nullptr, nullptr};
    app::StartupSteps steps;
    steps.settings = [&](int& status) { return LoadSettings(run, status); };
    steps.preferences = [&](int&) {
        OpenPreferences(run, dataDir);
        return true;
    };
    steps.window = [&](int& status) { return OpenWindow(run, status); };
    steps.beforeEngine = [&](int& status) { return BeforeEngine(run, status); };
    steps.clock = [&] { return MakeClock(run); };
    steps.quality = [&](RenderQuality& quality) { ChooseQuality(cl, !cl.replayFile.empty(), quality); };
    steps.firstScene = cl.scene.empty() ? "Main" : cl.scene;
    int status = 0;
    std::unique_ptr<Engine> engine = app::Start(steps, status);
    if (!engine) return status;
    return Loop(run, *engine);
}
