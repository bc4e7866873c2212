// One recorded play of one level as JSON lines (--record, --replay): a header with what the level
// started from, one line per frame from the frame that put the level in place (its time step and
// the finger events the input feed handed out), and the outcome line. Plain data; any thread.
//
// | line    | members                                                                          |
// |---------|----------------------------------------------------------------------------------|
// | header  | format "ragdoll-play", version 1, level, screen [w, h], seed, step_phase (0-1),   |
// |         | tutorial_1_done, tutorial_2_done, free_hints, online, ads_close_themselves        |
// | frame   | frame (0, 1, ...), dt (seconds), fingers (optional list of events):              |
// |         | ["down", id, x, y], ["move", id, x, y], ["up", id, x, y], ["up", id], ["cancel"] |
// | outcome | outcome {won, steps, kill_step (null: none), death, killer}, always the last     |
#pragma once

#include "game/common/DestroyStatement.h"

#include "platform/input/FingerInput.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class PlayRecording {
public:
    static constexpr const char* FORMAT = "ragdoll-play";
    static constexpr int VERSION = 1;
    static constexpr int MAX_SCREEN = 16384;     // pixels, either side
    static constexpr double MAX_FRAME_TIME = 10; // seconds, as --frame-time allows
    static constexpr std::uintmax_t MAX_FILE_BYTES = 256u << 20;

    struct Header {
        int level = 1;         // saved level number played
        int screenWidth = 540; // pixels
        int screenHeight = 960;
        int seed = 0;              // the random stream's seed as the level was built
        double stepPhase = 0;      // share of a fixed step game time was past the last one
        bool tutorial1Done = true; // the first and second tutorials were already seen
        bool tutorial2Done = true;
        int freeHints = 1;              // free hints left
        bool online = true;             // the device reported a network
        bool adsCloseThemselves = true; // ad cards closed after their countdown (nobody to press)
    };

    struct Frame {
        double dt = 0; // seconds of real time the frame stepped the clock
        std::vector<platform::FingerInput::Event> fingers;
    };

    struct Outcome {
        bool won = false;           // the win card showed
        std::int64_t steps = 0;     // physics steps from the level in place to the last frame
        std::int64_t killStep = -1; // the physics step of the kill, counted the same way; -1: none
        DestroyStatement death = DestroyStatement::None;
        std::string killer;    // what killed the doll, as the doll names it; may be empty
        int templateIndex = 0; // LevelStage_T the level was built from (not stored)

        // The recorded facts agree: won, steps, kill step, death kind and killer.
        bool SameAs(const Outcome& other) const;
    };

    Header header;
    std::vector<Frame> frames;
    Outcome outcome;

    static std::string HeaderLine(const Header& header);
    static std::string FrameLine(std::size_t index, const Frame& frame);
    static std::string OutcomeLine(const Outcome& outcome);

    // Reads a whole recording; false with one line naming the line and what is wrong.
    static bool Load(const std::filesystem::path& file, PlayRecording& out, std::string& error);
    static bool Parse(const std::string& text, PlayRecording& out, std::string& error);

    // "level N template T: won, KIND at physics step K by KILLER" and its not-won forms.
    static std::string Describe(int level, const Outcome& outcome);
};
