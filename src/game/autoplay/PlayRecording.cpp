#include "game/autoplay/PlayRecording.h"

#include "game/autoplay/AutoplayBot.h"

#include "platform/core/Json.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <system_error>

using platform::FingerInput;
using platform::Json;

namespace {

// The kinds ReadOutcome can recognise by name. A kind left out here would still be written by
// OutcomeLine, but its recording could not be loaded.
constexpr DestroyStatement KINDS[] = {DestroyStatement::None,
                                      DestroyStatement::TouchDestroy,
                                      DestroyStatement::CollisionDestroy,
                                      DestroyStatement::ElectricDestroy,
                                      DestroyStatement::Explosion,
                                      DestroyStatement::BurnDestroy};

// ReadEvent matches these same four words, so a change here needs the same change there.
const char* KindName(FingerInput::Kind kind) {
    switch (kind) {
    case FingerInput::Kind::Down:
        return "down";
    case FingerInput::Kind::Move:
        return "move";
    case FingerInput::Kind::Up:
        return "up";
    case FingerInput::Kind::CancelAll:
        return "cancel";
    }
    return "?";
}

// Reads the members of one line's object, naming the line in every error.
class LineReader {
public:
    // Keeps references to the object and the error text, so both must outlive the reader.
    LineReader(const Json& object, std::size_t line, std::string& error)
        : _o(object), _line(line), _error(error) {}

    bool Fail(const std::string& what) {
        _error = "line " + std::to_string(_line) + ": " + what;
        return false;
    }

    // Refuses members outside the list, so a misspelt optional one such as 'fingers' is not
    // silently ignored. It does not ask that the listed ones be present; Field does that.
    bool Only(std::initializer_list<const char*> names) {
        std::set<std::string> known(names.begin(), names.end());
        for (auto it = _o.begin(); it != _o.end(); ++it)
            if (!known.count(it.key())) return Fail("unknown field '" + it.key() + "'");
        return true;
    }

    const Json* Field(const char* name) {
        auto it = _o.find(name);
        if (it == _o.end()) {
            Fail(std::string("missing field '") + name + "'");
            return nullptr;
        }
        return &*it;
    }

    // Takes whole numbers from lo to hi, both included; 3.0 is refused because the JSON library
    // holds it as a floating-point number. On failure out keeps its old value.
    bool Int(const char* name, long long lo, long long hi, long long& out) {
        const Json* v = Field(name);
        if (!v) return false;
        if (!v->is_number_integer())
            return Fail(std::string("field '") + name + "' must be a whole number, got " + v->dump());
        // A value above the signed range is held at its top instead of wrapping:
        // 18446744073709551615 would otherwise turn into -1 and could pass a range that allows
        // negatives, as the seed's does.
        const long long n =
            v->is_number_unsigned() && v->get<unsigned long long>() > std::numeric_limits<long long>::max()
                ? std::numeric_limits<long long>::max()
                : v->get<long long>();
        if (n < lo || n > hi)
            return Fail(std::string("field '") + name + "' is " + v->dump() + ", out of range " +
                        std::to_string(lo) + " to " + std::to_string(hi));
        out = n;
        return true;
    }

    // Narrows only after the range check, so lo to hi must fit T. For a long long out the overload
    // above is chosen, which keeps this from calling itself.
    template <class T> bool Int(const char* name, long long lo, long long hi, T& out) {
        long long n = 0;
        if (!Int(name, lo, hi, n)) return false;
        out = static_cast<T>(n);
        return true;
    }

    bool Bool(const char* name, bool& out) {
        const Json* v = Field(name);
        if (!v) return false;
        if (!v->is_boolean())
            return Fail(std::string("field '") + name + "' must be true or false, got " + v->dump());
        out = v->get<bool>();
        return true;
    }

    bool Number(const char* name, double lo, double hi, double& out) {
        const Json* v = Field(name);
        if (!v) return false;
        if (!v->is_number())
            return Fail(std::string("field '") + name + "' must be a number, got " + v->dump());
        const double d = v->get<double>();
        // Written as a negated test so that a NaN, for which both comparisons are false, is
        // refused too.
        if (!(d >= lo && d <= hi)) {
            char range[64];
            std::snprintf(range, sizeof range, "out of range %g to %g", lo, hi);
            return Fail(std::string("field '") + name + "' is " + v->dump() + ", " + range);
        }
        out = d;
        return true;
    }

private:
    const Json& _o;
    std::size_t _line;
    std::string& _error;
};

// Checks format, then version, then member names, so a recording of another version with new
// members is reported as that version and not as an unknown field. On failure h may be half
// filled; Parse drops it.
bool ReadHeader(const Json& j, PlayRecording::Header& h, std::string& error) {
    LineReader r(j, 1, error);
    auto format = j.find("format");
    if (format == j.end()) return r.Fail("not a play recording (no \"format\" field)");
    if (!format->is_string() || format->get<std::string>() != PlayRecording::FORMAT)
        return r.Fail("not a play recording (format " + format->dump() + ", expected \"" +
                      PlayRecording::FORMAT + "\")");
    long long version = 0;
    if (!r.Int("version", std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(),
               version))
        return false;
    if (version != PlayRecording::VERSION)
        return r.Fail("version " + std::to_string(version) + " is not supported (this build reads version " +
                      std::to_string(PlayRecording::VERSION) + ")");
    if (!r.Only({"format", "version", "level", "screen", "seed", "step_phase", "tutorial_1_done",
                 "tutorial_2_done", "free_hints", "online", "ads_close_themselves"}))
        return false;
    if (!r.Int("level", 1, std::numeric_limits<std::int32_t>::max(), h.level)) return false;
    const Json* screen = r.Field("screen");
    if (!screen) return false;
    if (!screen->is_array() || screen->size() != 2 || !(*screen)[0].is_number_integer() ||
        !(*screen)[1].is_number_integer())
        return r.Fail("field 'screen' must be [width, height] in whole pixels, got " + screen->dump());
    for (int i = 0; i < 2; ++i) {
        // Each side is compared as long long first, so the narrowing to int below cannot cut off
        // digits.
        const long long side = (*screen)[i].get<long long>();
        if (side < 1 || side > PlayRecording::MAX_SCREEN)
            return r.Fail("field 'screen' is " + screen->dump() + ", each side out of range 1 to " +
                          std::to_string(PlayRecording::MAX_SCREEN));
    }
    h.screenWidth = (*screen)[0].get<int>();
    h.screenHeight = (*screen)[1].get<int>();
    if (!r.Int("seed", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
               h.seed))
        return false;
    if (!r.Number("step_phase", 0, 1, h.stepPhase)) return false;
    if (!r.Bool("tutorial_1_done", h.tutorial1Done) || !r.Bool("tutorial_2_done", h.tutorial2Done))
        return false;
    if (!r.Int("free_hints", 0, 1000000, h.freeHints)) return false;
    return r.Bool("online", h.online) && r.Bool("ads_close_themselves", h.adsCloseThemselves);
}

// The first member names the kind and decides how many more must follow: none for cancel, three
// for down and move, one or three for up.
bool ReadEvent(const Json& e, LineReader& r, FingerInput::Event& out) {
    if (!e.is_array() || e.empty() || !e[0].is_string())
        return r.Fail("a finger event must be [\"down\"|\"move\"|\"up\"|\"cancel\", ...], got " + e.dump());
    const std::string kind = e[0].get<std::string>();
    if (kind == "cancel") {
        if (e.size() != 1) return r.Fail("a cancel event has no other members, got " + e.dump());
        out = {FingerInput::Kind::CancelAll, 0, std::nullopt};
        return true;
    }
    if (kind == "down")
        out.kind = FingerInput::Kind::Down;
    else if (kind == "move")
        out.kind = FingerInput::Kind::Move;
    else if (kind == "up")
        out.kind = FingerInput::Kind::Up;
    else
        return r.Fail("unknown finger event \"" + kind + "\"");
    const bool positionOptional = out.kind == FingerInput::Kind::Up;
    // For an up, ["up", 3] and ["up", 3, 10, 20] pass, while ["up", 3, 10] has half a position and
    // fails.
    if (!(e.size() == 4 || (positionOptional && e.size() == 2)))
        return r.Fail("a " + kind + " event is [\"" + kind + "\", id, x, y], got " + e.dump());
    if (!e[1].is_number_integer()) return r.Fail("a finger id must be a whole number, got " + e.dump());
    out.id = e[1].get<std::int64_t>();
    out.position.reset();
    if (e.size() == 4) {
        if (!e[2].is_number() || !e[3].is_number())
            return r.Fail("a finger position must be two numbers, got " + e.dump());
        const double x = e[2].get<double>(), y = e[3].get<double>();
        constexpr double FAR = 1e7; // pixels: past any screen, short of float trouble
        if (!(std::fabs(x) <= FAR && std::fabs(y) <= FAR))
            return r.Fail("a finger position is out of range, got " + e.dump());
        // Within 1e7 each whole pixel survives the narrowing, as float holds whole numbers exactly
        // up to 16777216.
        out.position = platform::Vector2{static_cast<float>(x), static_cast<float>(y)};
    }
    return true;
}

// index is the number of frames read so far, so a lost, repeated or swapped line shows as a wrong
// number: with two frames read, the next must be frame 2.
bool ReadFrame(const Json& j, std::size_t line, std::size_t index, PlayRecording::Frame& f,
               std::string& error) {
    LineReader r(j, line, error);
    if (!r.Only({"frame", "dt", "fingers"})) return false;
    long long n = 0;
    if (!r.Int("frame", 0, std::numeric_limits<long long>::max(), n)) return false;
    if (static_cast<std::size_t>(n) != index)
        return r.Fail("frame " + std::to_string(n) + " where frame " + std::to_string(index) + " was due");
    if (!r.Number("dt", 0, PlayRecording::MAX_FRAME_TIME, f.dt)) return false;
    auto fingers = j.find("fingers");
    if (fingers == j.end()) return true;
    if (!fingers->is_array())
        return r.Fail("field 'fingers' must be a list of events, got " + fingers->dump());
    for (const Json& e : *fingers) {
        FingerInput::Event event;
        if (!ReadEvent(e, r, event)) return false;
        f.fingers.push_back(event);
    }
    return true;
}

// Needs an object that has an 'outcome' member, which Parse has checked; the const lookup below is
// undefined without it.
bool ReadOutcome(const Json& j, std::size_t line, PlayRecording::Outcome& o, std::string& error) {
    LineReader top(j, line, error);
    if (!top.Only({"outcome"})) return false;
    const Json& body = j["outcome"];
    if (!body.is_object()) return top.Fail("field 'outcome' must be an object, got " + body.dump());
    LineReader r(body, line, error);
    if (!r.Only({"won", "steps", "kill_step", "death", "killer"})) return false;
    if (!r.Bool("won", o.won)) return false;
    // Read before the kill step, whose upper limit it is: with 900 steps a kill at step 901 is
    // refused.
    if (!r.Int("steps", 0, std::numeric_limits<std::int64_t>::max(), o.steps)) return false;
    const Json* kill = r.Field("kill_step");
    if (!kill) return false;
    if (kill->is_null())
        o.killStep = -1;
    else if (!r.Int("kill_step", 0, o.steps, o.killStep))
        return false;
    const Json* death = r.Field("death");
    if (!death) return false;
    bool known = false;
    for (DestroyStatement k : KINDS)
        if (death->is_string() && death->get<std::string>() == AutoplayBot::DeathName(k)) {
            o.death = k;
            known = true;
        }
    if (!known)
        return r.Fail("field 'death' must be a death kind (none, touch, collision, ...), got " +
                      death->dump());
    // The two sides differ when just one of the facts is there, such as kill step 120 with death
    // None.
    if ((o.killStep >= 0) != (o.death != DestroyStatement::None))
        return r.Fail("fields 'kill_step' and 'death' disagree: a kill has both, no kill neither");
    const Json* killer = r.Field("killer");
    if (!killer) return false;
    if (!killer->is_string()) return r.Fail("field 'killer' must be text, got " + killer->dump());
    o.killer = killer->get<std::string>();
    return true;
}

} // namespace

// templateIndex stays out of the comparison because the file does not hold it: a loaded outcome
// has 0 there, a watched one the number taken from the level's name.
bool PlayRecording::Outcome::SameAs(const Outcome& other) const {
    return won == other.won && steps == other.steps && killStep == other.killStep && death == other.death &&
           killer == other.killer;
}

// The member names must match the list in ReadHeader, which refuses both a missing and an unknown
// one.
std::string PlayRecording::HeaderLine(const Header& h) {
    Json j;
    j["format"] = FORMAT;
    j["version"] = VERSION;
    j["level"] = h.level;
    j["screen"] = Json::array({h.screenWidth, h.screenHeight});
    j["seed"] = h.seed;
    j["step_phase"] = h.stepPhase;
    j["tutorial_1_done"] = h.tutorial1Done;
    j["tutorial_2_done"] = h.tutorial2Done;
    j["free_hints"] = h.freeHints;
    j["online"] = h.online;
    j["ads_close_themselves"] = h.adsCloseThemselves;
    return j.dump();
}

// index must start at 0 and rise by one for each line, as ReadFrame accepts no other number.
std::string PlayRecording::FrameLine(std::size_t index, const Frame& f) {
    Json j;
    j["frame"] = index;
    j["dt"] = f.dt;
    if (!f.fingers.empty()) {
        Json list = Json::array();
        for (const FingerInput::Event& e : f.fingers) {
            Json event = Json::array({KindName(e.kind)});
            if (e.kind != FingerInput::Kind::CancelAll) {
                event.push_back(e.id);
                // Only an up may lack a position when read back; it then has two members, as
                // ["up", 3].
                if (e.position) {
                    event.push_back(e.position->x);
                    event.push_back(e.position->y);
                }
            }
            list.push_back(std::move(event));
        }
        j["fingers"] = std::move(list);
    }
    return j.dump();
}

std::string PlayRecording::OutcomeLine(const Outcome& o) {
    Json body;
    body["won"] = o.won;
    body["steps"] = o.steps;
    // No kill goes out as null because ReadOutcome takes numbers from 0 up only.
    body["kill_step"] = o.killStep >= 0 ? Json(o.killStep) : Json(nullptr);
    body["death"] = AutoplayBot::DeathName(o.death);
    body["killer"] = o.killer;
    Json j;
    j["outcome"] = std::move(body);
    return j.dump();
}

bool PlayRecording::Load(const std::filesystem::path& file, PlayRecording& out, std::string& error) {
    std::error_code ec;
    // The size is asked before anything is read, so an overlong file is refused without loading it
    // into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read the file (" + ec.message() + ")";
        return false;
    }
    if (size > MAX_FILE_BYTES) {
        error = "larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MiB: not a play recording";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty one passes and gets its own message from
    // Parse.
    if (!in && !in.eof()) {
        error = "cannot read the file";
        return false;
    }
    return Parse(text.str(), out, error);
}

// Fills a local recording and moves it to out at the end, so out keeps its old content on every
// failure.
bool PlayRecording::Parse(const std::string& text, PlayRecording& out, std::string& error) {
    PlayRecording r;
    if (text.empty()) {
        error = "empty file: not a play recording";
        return false;
    }
    std::size_t line = 0, at = 0;
    bool sawOutcome = false;
    while (at < text.size()) {
        ++line;
        const std::size_t end = text.find('\n', at);
        // Each line must end in a newline, the last too; a file cut off while being written is
        // noticed here even if the piece left happens to be whole JSON.
        if (end == std::string::npos) {
            error = "line " + std::to_string(line) + ": truncated (the file ends inside the line)";
            return false;
        }
        const std::string_view piece(text.data() + at, end - at);
        at = end + 1;
        // Tested before the JSON is parsed, so even a blank line after the outcome is an error.
        if (sawOutcome) {
            error = "line " + std::to_string(line) + ": a line after the outcome line";
            return false;
        }
        Json j;
        std::string why;
        // The readers below look members up by name, so anything but an object stops here.
        if (!platform::ParseJson(piece, j, why) || !j.is_object()) {
            error = "line " + std::to_string(line) + ": " + (line == 1 ? "not a play recording (" : "") +
                    (why.empty() ? "not a JSON object" : why) + (line == 1 ? ")" : "");
            return false;
        }
        if (line == 1) {
            if (!ReadHeader(j, r.header, error)) return false;
        } else if (j.contains("outcome")) {
            if (!ReadOutcome(j, line, r.outcome, error)) return false;
            sawOutcome = true;
        } else {
            Frame f;
            if (!ReadFrame(j, line, r.frames.size(), f, error)) return false;
            r.frames.push_back(std::move(f));
        }
    }
    if (!sawOutcome) {
        error = "truncated: no outcome line after line " + std::to_string(line);
        return false;
    }
    out = std::move(r);
    return true;
}

// Gives for instance "level 3 template 7: won, no kill" or "level 3 template 7: NOT WON after 900
// physics steps". An outcome from Parse shows template 0, as the file has no such member.
std::string PlayRecording::Describe(int level, const Outcome& o) {
    std::string line =
        "level " + std::to_string(level) + " template " + std::to_string(o.templateIndex) + ": ";
    std::string kill;
    if (o.killStep >= 0) {
        kill =
            std::string(AutoplayBot::DeathName(o.death)) + " at physics step " + std::to_string(o.killStep);
        if (!o.killer.empty()) kill += " by " + o.killer;
    }
    if (o.won) return line + "won, " + (kill.empty() ? "no kill" : kill);
    line += "NOT WON after " + std::to_string(o.steps) + " physics steps";
    return kill.empty() ? line : line + ", " + kill;
}
