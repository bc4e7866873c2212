// The program's flags, checked before anything starts: a malformed flag or value is one line
// of error and exit code 2.
#pragma once

#include "platform/render/RenderQuality.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool realtime = false;
    double frameTime = 1.0 / 60.0;
    bool frameTimeGiven = false;
    std::string dataDir;
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool offline = false;
    bool online = false;           // --online: the device reports a network whatever its interfaces say
    std::string configFile;
    std::string scene;             // empty: the startup screen
    std::optional<long long> level; // --level N: saved as the level to play before start
    std::string screenshot;        // PNG of the last frame, drawn off screen; empty: none
    bool autoplay = false;         // a bot plays levels firstLevel..lastLevel with its finger
    long long firstLevel = 1;      // --levels A-B, with --autoplay only
    long long lastLevel = 10;
    bool levelsGiven = false;
    bool noPlans = false; // --no-plans: the bot ignores the levels' plans
    std::string recordFile; // --record FILE: the level's play as JSON lines
    std::string replayFile; // --replay FILE: plays such a file back
    bool printPrefs = false;
    bool printEvents = false;      // --events: stored analytics and attribution events
    std::optional<long long> tail; // --tail N: only the newest N of them
    // --set-pref KEY=VALUE: "int:5" an int, "float:0.5" a float, "str:TEXT" the text TEXT, any
    // other VALUE a string as it stands (the notation --prefs prints).
    struct Pref {
        std::string key;
        enum class Kind { Int, Float, String } kind = Kind::String;
        int intValue = 0;
        float floatValue = 0;
        std::string text;
    };
    std::vector<Pref> setPrefs;
    int width = 540, height = 960; // --size WxH: the window's or off-screen frame's pixels
    bool sizeGiven = false;
    std::optional<platform::QualityTier> quality; // --quality NAME: a fixed render tier
    bool draw = false;                            // --draw: a headless run draws every frame off screen
    bool help = false;

    // Empty on success, else the one-line error.
    static std::string Parse(int argc, const char* const* argv, CommandLine& out);
    static const char* Usage();
};
