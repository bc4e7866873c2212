// --record: writes one level's play as a PlayRecording, from the frame that builds the level until
// the win card shows (or the run ends). It listens where the input system takes the finger feed,
// so a touch screen, a mouse and the bot record alike. Owned by the program's loop; main thread
// only; BeforeFrame() just before each frame, AfterFrame() just after.
#pragma once

#include "game/autoplay/PlayWatch.h"

#include "platform/input/FingerInput.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PlayRecorder {
public:
    struct Options {
        // The seed someone else (the bot) gives the level's random stream at the same moment;
        // none: the recorder seeds the stream itself.
        std::optional<int> seed;
        bool adsCloseThemselves = true; // as the run's ad cards behave
    };

    PlayRecorder(std::filesystem::path file, Options options);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // False with one line when the file cannot be written.
    bool Open(std::string& error);

    void BeforeFrame();
    void AfterFrame();
    // Writes the outcome of a play cut short (the run stopped); nothing once finished.
    void Finish();

    bool Started() const { return _watch.Begun(); }
    bool Finished() const { return _finished; }
    // False once a line could not be written.
    bool WroteAll() const { return !_writeFailed; }

private:
    void Start();
    void Write(const std::string& line);

    std::filesystem::path _file;
    Options _options;
    std::FILE* _out = nullptr;
    bool _writeFailed = false;
    PlayWatch _watch;
    bool _finished = false;
    double _lastClock = 0; // the engine's clock reading at the end of the last frame
    std::size_t _frames = 0;
    std::vector<platform::FingerInput::Event> _taken; // what the input system took this frame
};
