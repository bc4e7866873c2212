/*
 * Writes one level's play as lines of text: a header, a line per frame, then the outcome.
 * BeforeFrame() waits for the level about to be built and has Start() write the header and hook
 * the finger feed; AfterFrame() turns what the hook gathered into a frame line. A win or the
 * caller ends it through Finish(). Open() has to succeed first, since Write() drops lines without
 * a file.
 */
#include "game/autoplay/PlayRecorder.h"

#include "game/common/Const.h"

#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/render/Screen.h"

#include <cerrno>
#include <cstring>
#include <random>

using namespace platform;
using VarkoGames::UserSaveData::UserDataLevelManager;

PlayRecorder::PlayRecorder(std::filesystem::path file, Options options)
    : _file(std::move(file)), _options(options) {}

PlayRecorder::~PlayRecorder() {
    // The hook captures `this`, so it must not outlive the recorder. No outcome is written here;
    // that takes Finish().
    FingerInput::SetTakeHook({});
    if (_out) std::fclose(_out);
}

bool PlayRecorder::Open(std::string& error) {
    _out = std::fopen(_file.c_str(), "wb");
    if (!_out) {
        error = "cannot write '" + _file.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

void PlayRecorder::Write(const std::string& line) {
    if (!_out || _writeFailed) return;
    // One failure stops all later writing, so no lines follow a gap.
    if (std::fputs(line.c_str(), _out) < 0 || std::fputc('\n', _out) == EOF) _writeFailed = true;
}

void PlayRecorder::BeforeFrame() {
    if (_watch.Begun() || _finished || !PlayWatch::LevelAboutToBuild()) return;
    Start();
}

void PlayRecorder::Start() {
    auto& progress = UserDataLevelManager::Instance();
    PlayRecording::Header h;
    h.level = progress.GetIndexLevel();
    h.screenWidth = Screen::Width();
    h.screenHeight = Screen::Height();
    // A given seed is only noted here, not applied.
    if (_options.seed) {
        h.seed = *_options.seed;
    } else {
        // A player's level starts from a fresh stream, as it would from the clock's seed.
        h.seed = static_cast<int>(std::random_device{}());
        Random::InitState(h.seed);
    }
    h.stepPhase = Time::FixedStepPhase();
    h.tutorial1Done = PlayerPrefs::GetInt(Const::Tutorial_Level_1, 0) != 0;
    h.tutorial2Done = PlayerPrefs::GetInt(Const::Tutorial_Level_2, 0) != 0;
    h.freeHints = progress.Data().NumFreeHint;
    h.online = Application::InternetReachability() != NetworkReachability::NotReachable;
    h.adsCloseThemselves = _options.adsCloseThemselves;
    Write(PlayRecording::HeaderLine(h));

    _lastClock = Engine::Current() ? Engine::Current()->GetTime().lastReal : 0;
    _taken.clear();
    FingerInput::SetTakeHook([this](std::vector<FingerInput::Event>& events) {
        _taken.insert(_taken.end(), events.begin(), events.end());
    });
    _watch.Begin();
}

void PlayRecorder::AfterFrame() {
    if (!_watch.Begun() || _finished) return;
    PlayRecording::Frame f;
    const double clock = Engine::Current() ? Engine::Current()->GetTime().lastReal : _lastClock;
    // A clock of 12.000 at Start() and 12.016 now gives the first frame a dt of 0.016.
    f.dt = clock - _lastClock;
    _lastClock = clock;
    // Swapping with the new frame's empty list also clears `_taken` for the next frame.
    f.fingers.swap(_taken);
    Write(PlayRecording::FrameLine(_frames++, f));
    _watch.AfterFrame();
    // The winning frame's line is already written, so the outcome follows it.
    if (_watch.Outcome().won) Finish();
}

void PlayRecorder::Finish() {
    if (_finished) return;
    _finished = true;
    FingerInput::SetTakeHook({});
    if (_watch.Begun()) Write(PlayRecording::OutcomeLine(_watch.Outcome()));
    // Buffered output may fail only when flushed, so WroteAll() is not settled before this.
    if (_out && std::fflush(_out) != 0) _writeFailed = true;
}
