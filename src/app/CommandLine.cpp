/*
 * Turns the program's arguments into a CommandLine value, or into one sentence that says what is
 * wrong with them. Parse walks the arguments once, gives number, size and preference texts to the
 * small helpers above it, and then checks which flags may stand together. The bool helpers write
 * their results only on success; ParsePref and Parse return an empty string for success and a
 * message otherwise. File and folder names are only stored, not checked for existence.
 */
#include "app/CommandLine.h"

#include "platform/core/AssetName.h"
#include "platform/render/RenderQuality.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// Accepts a whole text that is a decimal number from 1 up to the long long limit; callers add
// their own upper bounds. On failure `out` keeps its old value.
bool ParsePositiveInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise make a
    // good number fail.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // `end` stops at the first character that is not part of the number, so "12a" leaves it on 'a'
    // and is refused.
    if (errno != 0 || *end != '\0' || v <= 0) return false;
    out = v;
    return true;
}

bool ParsePositiveDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan". The finite test is needed for both: infinity is above 0,
    // and a comparison with NaN is false, so `v <= 0` would let either through.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0) return false;
    out = v;
    return true;
}

// "int:", "float:" or "str:" before the value says its type; without one it is a string.
std::string ParsePref(const std::string& key, const std::string& value, CommandLine::Pref& out) {
    using Kind = CommandLine::Pref::Kind;
    // The key is stored before the value is checked, so after an error `out` is partly filled and
    // must be dropped, as Parse does by returning at once.
    out.key = key;
    auto rest = [&](std::string_view prefix) { return value.substr(prefix.size()); };
    if (value.rfind("int:", 0) == 0) {
        const std::string digits = rest("int:");
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(digits.c_str(), &end, 10);
        // The empty test is separate because strtoll on "" leaves `end` at the terminator and
        // errno at 0, which looks like a valid 0. The bounds are those of a 32-bit int, so
        // "int:2147483648" is refused and not cut short by the cast below.
        if (digits.empty() || errno != 0 || *end != '\0' || v < -2147483648LL || v > 2147483647LL)
            return "--set-pref " + key + ": expected a whole number after int:, got '" + digits + "'";
        out.kind = Kind::Int;
        out.intValue = static_cast<int>(v);
    } else if (value.rfind("float:", 0) == 0) {
        const std::string number = rest("float:");
        errno = 0;
        char* end = nullptr;
        const float v = std::strtof(number.c_str(), &end);
        if (number.empty() || errno != 0 || *end != '\0' || !std::isfinite(v))
            return "--set-pref " + key + ": expected a number after float:, got '" + number + "'";
        out.kind = Kind::Float;
        out.floatValue = v;
    } else {
        out.kind = Kind::String;
        // The "str:" prefix lets a string start with another prefix: "str:int:5" stores the text
        // "int:5". An empty value is a valid empty string.
        out.text = value.rfind("str:", 0) == 0 ? rest("str:") : value;
    }
    return {};
}

// "WxH" with both sides in pixels from 16 to 8192.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "1280x720" gives 1280 and 720. In "1x2x3" the second part is "2x3",
    // which ParsePositiveInt refuses, and a missing side is an empty text, refused too.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!ParsePositiveInt(text.substr(0, x), w) || !ParsePositiveInt(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    // Both sides are written only after both have passed, and the range check above makes the
    // casts lossless.
    width = int(w);
    height = int(h);
    return true;
}

} // namespace

// This text is kept in step with Parse by hand. The quality tiers are written out here, while the
// --quality messages take them from RenderQuality, so a change of tiers must be repeated here.
const char* CommandLine::Usage() {
    return "usage: ragdoll [--headless [--realtime] [--frame-time S]] [--data-dir DIR] [--scene NAME]\n"
           "               [--frames N | --seconds S] [--offline | --online] [--config FILE]\n"
           "               [--screenshot FILE] [--level N | --autoplay [--levels A-B] [--no-plans]]\n"
           "               [--record FILE] [--size WxH] [--quality high|medium|low|lowest] [--draw]\n"
           "       ragdoll --replay FILE [--headless] [--data-dir DIR] [--config FILE] [--screenshot FILE]\n"
           "       ragdoll --prefs | --set-pref KEY=[int:|float:|str:]VALUE [--data-dir DIR]\n"
           "       ragdoll --events [--tail N] [--data-dir DIR]\n";
}

std::string CommandLine::Parse(int argc, const char* const* argv, CommandLine& out) {
    // Everything is collected in a local value, so an early return with a message leaves the
    // caller's `out` untouched.
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Takes the next argument as the flag's value and moves `i` past it, so the loop doesn't
        // read it as a flag. It takes whatever stands there, even a text starting with "--", and
        // returns false only at the end of the arguments.
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        // A repeated flag is no error: the last value wins, except that each --set-pref adds an
        // entry. --help is just stored too, so a wrong argument after it still ends in a message.
        if (flag == "--headless") c.headless = true;
        else if (flag == "--realtime") c.realtime = true;
        else if (flag == "--offline") c.offline = true;
        else if (flag == "--online") c.online = true;
        else if (flag == "--prefs") c.printPrefs = true;
        else if (flag == "--events") c.printEvents = true;
        else if (flag == "--autoplay") c.autoplay = true;
        else if (flag == "--no-plans")
            c.noPlans = true;
        else if (flag == "--help" || flag == "-h") c.help = true;
        else if (flag == "--frame-time") {
            if (!value(v)) return "--frame-time needs a number of seconds";
            if (!ParsePositiveDouble(v, c.frameTime) || c.frameTime > 10)
                return "--frame-time: expected seconds per frame above 0 and at most 10, got '" + v + "'";
            // Remembers that the flag was given, which the checks after the loop need and the
            // number alone does not tell.
            c.frameTimeGiven = true;
        } else if (flag == "--data-dir") {
            if (!value(v) || v.empty()) return "--data-dir needs a folder";
            c.dataDir = v;
        } else if (flag == "--frames") {
            long long n = 0;
            if (!value(v)) return "--frames needs a number of frames";
            if (!ParsePositiveInt(v, n)) return "--frames: expected a positive whole number, got '" + v + "'";
            c.frames = n;
        } else if (flag == "--seconds") {
            double s = 0;
            if (!value(v)) return "--seconds needs a number of seconds";
            if (!ParsePositiveDouble(v, s)) return "--seconds: expected a positive number, got '" + v + "'";
            c.seconds = s;
        } else if (flag == "--config") {
            if (!value(v) || v.empty()) return "--config needs a settings file";
            c.configFile = v;
        } else if (flag == "--scene") {
            if (!value(v)) return "--scene needs a scene name";
            if (auto problem = platform::AssetNameProblem(v); !problem.empty())
                return "--scene: '" + v + "' is not a scene name: " + problem;
            c.scene = v;
        } else if (flag == "--level") {
            long long n = 0;
            if (!value(v)) return "--level needs a level number";
            if (!ParsePositiveInt(v, n) || n > 2147483647)
                return "--level: expected a level number of 1 or more, got '" + v + "'";
            c.level = n;
        } else if (flag == "--levels") {
            if (!value(v)) return "--levels needs a range A-B";
            auto dash = v.find('-');
            long long a = 0, b = 0;
            // For "3-7" the dash is at 1, giving 3 and 7. "7-3" fails on `a > b`, "-7" on its
            // empty first part and "3--7" on its negative second part. Limiting `b` limits `a` as
            // well, since `a` is not above it.
            if (dash == std::string::npos || !ParsePositiveInt(v.substr(0, dash), a) ||
                !ParsePositiveInt(v.substr(dash + 1), b) || a > b || b > 2147483647)
                return "--levels: expected A-B with 1 <= A <= B, got '" + v + "'";
            c.firstLevel = a;
            c.lastLevel = b;
            c.levelsGiven = true;
        } else if (flag == "--screenshot") {
            if (!value(v) || v.empty()) return "--screenshot needs a PNG file name";
            c.screenshot = v;
        } else if (flag == "--size") {
            if (!value(v)) return "--size needs WxH in pixels";
            if (!ParseSize(v, c.width, c.height))
                return "--size: expected WxH with each side from 16 to 8192 pixels, got '" + v + "'";
            c.sizeGiven = true;
        } else if (flag == "--quality") {
            if (!value(v)) return std::string("--quality needs a tier: ") + platform::RenderQuality::Names();
            auto tier = platform::RenderQuality::Parse(v);
            if (!tier)
                return "--quality: expected " + std::string(platform::RenderQuality::Names()) + ", got '" +
                       v + "'";
            c.quality = tier;
        } else if (flag == "--draw") {
            c.draw = true;
        } else if (flag == "--record") {
            // An empty name is refused because an empty recordFile means "not given" in the checks
            // after the loop; replayFile works the same way.
            if (!value(v) || v.empty()) return "--record needs a file name";
            c.recordFile = v;
        } else if (flag == "--replay") {
            if (!value(v) || v.empty()) return "--replay needs a recording file";
            c.replayFile = v;
        } else if (flag == "--tail") {
            long long n = 0;
            if (!value(v)) return "--tail needs a number of events";
            if (!ParsePositiveInt(v, n)) return "--tail: expected a positive whole number, got '" + v + "'";
            c.tail = n;
        } else if (flag == "--set-pref") {
            if (!value(v)) return "--set-pref needs KEY=VALUE";
            auto eq = v.find('=');
            // The split is at the first '=', so the value may contain more of them: "a=b=c" sets
            // key "a" to "b=c". An empty key is refused, an empty value is left to ParsePref.
            if (eq == std::string::npos || eq == 0) return "--set-pref: expected KEY=VALUE, got '" + v + "'";
            Pref pref;
            if (std::string bad = ParsePref(v.substr(0, eq), v.substr(eq + 1), pref); !bad.empty())
                return bad;
            c.setPrefs.push_back(std::move(pref));
        } else {
            return "unknown flag '" + flag + "' (ragdoll --help lists the flags)";
        }
    }
    // Combinations are checked only after the loop, so the order of the flags doesn't matter. The
    // first broken rule is the one reported.
    if (c.realtime && !c.headless) return "--realtime works only with --headless";
    if (c.frameTimeGiven && !c.headless) return "--frame-time works only with --headless";
    if (c.draw && !c.headless) return "--draw works only with --headless (a window draws every frame)";
    if (c.frames && c.seconds) return "--frames and --seconds cannot be combined";
    if (c.offline && c.online) return "--offline and --online cannot be combined";
    if (c.levelsGiven && !c.autoplay) return "--levels works only with --autoplay";
    if (c.noPlans && !c.autoplay) return "--no-plans works only with --autoplay";
    // The bot saves the first level of its range itself.
    if (c.autoplay && c.level) return "--level and --autoplay cannot be combined (use --levels A-B)";
    if (c.tail && !c.printEvents) return "--tail works only with --events";
    // Equal ends mean a single level: "--levels 5-5" passes and "5-8" does not. Without --levels
    // the default range is compared.
    if (!c.recordFile.empty() && c.autoplay && c.firstLevel != c.lastLevel)
        return "--record records one level: with --autoplay give --levels N-N";
    // --levels and --no-plans need no entry in this table: without --autoplay they were refused
    // above, and with it the --autoplay entry clashes.
    if (!c.replayFile.empty()) {
        // The recording says where and how the play starts.
        const std::pair<bool, const char*> clashes[] = {{c.autoplay, "--autoplay"},
                                                        {c.level.has_value(), "--level"},
                                                        {!c.scene.empty(), "--scene"},
                                                        {!c.recordFile.empty(), "--record"},
                                                        {c.frameTimeGiven, "--frame-time"},
                                                        {c.realtime, "--realtime"},
                                                        {c.offline, "--offline"},
                                                        {c.online, "--online"},
                                                        {c.sizeGiven, "--size"}};
        // Reports the first clash in table order, not in the order typed.
        for (const auto& [given, name] : clashes)
            if (given)
                return std::string("--replay and ") + name +
                       " cannot be combined (the recording says how the play starts)";
    }
    // Replaces the whole of `out`, so fields the caller had set before are not merged with the
    // parsed ones.
    out = std::move(c);
    return {};
}
