// The play recording's lines: what is written reads back the same, and every damaged or foreign
// text is refused with one line naming the line and what is wrong.
#include "game/autoplay/PlayRecording.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::FingerInput;

// The frames bring their own closing newline, so none is added between them and the outcome. An
// extra one would put an empty line in the text and shift the line numbers that the refusals are
// checked against.
std::string RecordingText(const std::string& header, const std::string& frames, const std::string& outcome) {
    return header + "\n" + frames + outcome + "\n";
}

// The refusal cases edit this text by searching for pieces such as 0.25 or "seed":-7, and change
// the first match, so a new field must not repeat one of those pieces earlier in the text.
const std::string GOOD_HEADER =
    R"({"format":"ragdoll-play","version":1,"level":3,"screen":[540,960],"seed":-7,"step_phase":0.25,)"
    R"("tutorial_1_done":true,"tutorial_2_done":false,"free_hints":0,"online":true,"ads_close_themselves":false})";
// A down event carries a finger id and a place, an up event just the id. Frame numbers start at 0
// and rise by one.
const std::string GOOD_FRAMES = R"({"frame":0,"dt":0.016})"
                                "\n"
                                R"({"frame":1,"dt":0.02,"fingers":[["down",-1,10.5,20],["up",-1]]})"
                                "\n";
// The outcome must agree with itself: a kill step no later than the number of steps, and a death
// kind whenever there is a kill step. Two of the refusal cases break exactly these.
const std::string GOOD_OUTCOME =
    R"({"outcome":{"won":true,"steps":2,"kill_step":1,"death":"collision","killer":"Bat"}})";

// Values are compared with exact equality after a trip through text, so the writer may not round.
// The inputs are picked to strain it: a negative seed, long fractions, quotes in a name and events
// without a place.
TEST(PlayRecording, WrittenLinesReadBackTheSame) {
    PlayRecording::Header h;
    h.level = 12;
    h.screenWidth = 390;
    h.screenHeight = 844;
    h.seed = -2053653356;
    h.stepPhase = 0.5921266626065561;
    h.tutorial1Done = true;
    h.tutorial2Done = false;
    h.freeHints = 0;
    h.online = false;
    h.adsCloseThemselves = false;
    PlayRecording::Frame a, b;
    a.dt = 0.017769651999969938;
    // One thirtieth has no finite decimal form, so it reads back equal only if enough digits are
    // written.
    b.dt = 1.0 / 30;
    // The move lies outside the 390 by 844 screen, at x -3 and y 2000, and must come back
    // unclamped. The up and cancel events have no position, and that absence must survive too.
    b.fingers = {{FingerInput::Kind::Down, -1, platform::Vector2{123.456f, 0.1f}},
                 {FingerInput::Kind::Move, 4, platform::Vector2{-3, 2000}},
                 {FingerInput::Kind::Up, 4, std::nullopt},
                 {FingerInput::Kind::CancelAll, 0, std::nullopt}};
    PlayRecording::Outcome o;
    o.won = false;
    o.steps = 900;
    o.killStep = 412;
    o.death = DestroyStatement::BurnDestroy;
    // The quotes have to be escaped inside the JSON line and come back plain, as the description
    // at the end shows.
    o.killer = "Campfire \"big\"";
    // A frame doesn't hold its own number, so the caller passes it, counting from 0. The line
    // makers add no newline, so the text is joined here.
    const std::string text = PlayRecording::HeaderLine(h) + "\n" + PlayRecording::FrameLine(0, a) + "\n" +
                             PlayRecording::FrameLine(1, b) + "\n" + PlayRecording::OutcomeLine(o) + "\n";

    PlayRecording r;
    std::string error;
    ASSERT_TRUE(PlayRecording::Parse(text, r, error)) << error << "\n" << text;
    EXPECT_EQ(r.header.level, 12);
    EXPECT_EQ(r.header.screenWidth, 390);
    EXPECT_EQ(r.header.screenHeight, 844);
    EXPECT_EQ(r.header.seed, h.seed);
    EXPECT_EQ(r.header.stepPhase, h.stepPhase); // exactly: the phase decides which frames step
    EXPECT_TRUE(r.header.tutorial1Done);
    EXPECT_FALSE(r.header.tutorial2Done);
    EXPECT_EQ(r.header.freeHints, 0);
    EXPECT_FALSE(r.header.online);
    EXPECT_FALSE(r.header.adsCloseThemselves);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].dt, a.dt);
    EXPECT_EQ(r.frames[1].dt, b.dt);
    ASSERT_EQ(r.frames[1].fingers.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const FingerInput::Event &want = b.fingers[i], &got = r.frames[1].fingers[i];
        EXPECT_EQ(got.kind, want.kind) << i;
        EXPECT_EQ(got.id, want.id) << i;
        // This stops the test when just one side has a position, so the reads below never open an
        // empty optional.
        ASSERT_EQ(got.position.has_value(), want.position.has_value()) << i;
        if (want.position) {
            EXPECT_EQ(got.position->x, want.position->x) << i;
            EXPECT_EQ(got.position->y, want.position->y) << i;
        }
    }
    EXPECT_TRUE(r.outcome.SameAs(o));
    EXPECT_EQ(PlayRecording::Describe(12, r.outcome), "level 12 template 0: NOT WON after 900 physics steps, "
                                                      "burning at physics step 412 by Campfire \"big\"");
}

// Most cases damage a valid text in one place, so the refusal can be put down to that one change.
// Three things are asked of it: Parse returns false, the message holds the expected words, and it
// fits on one line.
TEST(PlayRecording, DamagedOrForeignTextIsRefusedNamingLineAndProblem) {
    // A search text that isn't found fails the test here. Otherwise the valid text would go
    // through unchanged and the case would fail later for a misleading reason.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string good = RecordingText(GOOD_HEADER, GOOD_FRAMES, GOOD_OUTCOME);
    struct Case {
        const char* name;
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"empty", "", "empty file"},
        {"cut inside a line", good.substr(0, good.size() - 10),
         "line 4: truncated (the file ends inside the line)"},
        {"cut after a frame", GOOD_HEADER + "\n" + GOOD_FRAMES, "truncated: no outcome line after line 3"},
        {"settings file",
         R"({"remote_config_url": ""})"
         "\n",
         "line 1: not a play recording (no \"format\" field)"},
        {"not JSON", "PK\x03\x04 binary\n", "line 1: not a play recording (malformed JSON"},
        {"another format", replace(good, "ragdoll-play", "ragdoll-save"),
         "line 1: not a play recording (format \"ragdoll-save\""},
        {"newer version", replace(good, "\"version\":1", "\"version\":2"),
         "line 1: version 2 is not supported"},
        {"missing seed", replace(good, "\"seed\":-7,", ""), "line 1: missing field 'seed'"},
        {"unknown header field", replace(good, "\"seed\":-7,", "\"seed\":-7,\"speed\":2,"),
         "line 1: unknown field 'speed'"},
        {"level 0", replace(good, "\"level\":3", "\"level\":0"), "line 1: field 'level' is 0, out of range"},
        {"screen too big", replace(good, "[540,960]", "[540,99999]"),
         "line 1: field 'screen' is [540,99999]"},
        {"phase past a step", replace(good, "0.25", "1.5"),
         "line 1: field 'step_phase' is 1.5, out of range"},
        {"hints as text", replace(good, "\"free_hints\":0", "\"free_hints\":\"1\""),
         "line 1: field 'free_hints' must be a whole number"},
        {"frame skipped", replace(good, "\"frame\":1", "\"frame\":2"),
         "line 3: frame 2 where frame 1 was due"},
        {"negative step", replace(good, "0.016", "-0.016"), "line 2: field 'dt' is -0.016, out of range"},
        {"unknown event", replace(good, "\"down\"", "\"tap\""), "line 3: unknown finger event \"tap\""},
        {"down without place", replace(good, "[\"down\",-1,10.5,20]", "[\"down\",-1]"),
         "line 3: a down event is"},
        {"broken frame", replace(good, "{\"frame\":1", "{frame:1"), "line 3: malformed JSON"},
        {"line after outcome", good + GOOD_OUTCOME + "\n", "line 5: a line after the outcome line"},
        {"unknown death", replace(good, "\"collision\"", "\"boredom\""),
         "line 4: field 'death' must be a death kind"},
        {"kill after the end", replace(good, "\"kill_step\":1", "\"kill_step\":3"),
         "line 4: field 'kill_step' is 3, out of range"},
        {"kill without kind", replace(good, "\"collision\"", "\"none\""),
         "line 4: fields 'kill_step' and 'death' disagree"},
    };
    for (const Case& c : cases) {
        // Both are new for each case, so a message left by the case before can't satisfy the
        // check.
        PlayRecording r;
        std::string error;
        EXPECT_FALSE(PlayRecording::Parse(c.text, r, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
    // The unedited text must be accepted; if it were refused as well, the cases above would prove
    // nothing about their edits.
    PlayRecording r;
    std::string error;
    EXPECT_TRUE(PlayRecording::Parse(good, r, error)) << error;
}

} // namespace
