/*
 * Exercises the path from sound file bytes to a playable clip: the WAV and Ogg parsers, the peak
 * lookup on a clip's samples, loading by resource path, and clip references inside object
 * templates. The parser tests build their input in memory with WavBytes or damage a real Ogg file,
 * then compare the decoded samples or the reason for refusal. The resource tests write small files
 * to the harness's data directory and point the asset root there. That root and the clip cache are
 * shared by the whole process, so the fixture puts both back after each test.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;

namespace {

// Builds a WAV file in memory around the given sample bytes. The format values are written as
// passed, without checks, so a test can also describe an encoding the parser must refuse.
std::vector<std::uint8_t> WavBytes(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                   const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> b;
    // WAV fields are little-endian, so the lowest byte goes first: 16 becomes 10 00 00 00 in hex.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size stays 0, so the successful parses also show that the parser does not depend on
    // this field.
    put32(0);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T'});
    put32(3); // an odd-sized chunk before the format: skipped with its pad byte
    b.insert(b.end(), {'a', 'b', 'c', 0});
    b.insert(b.end(), {'f', 'm', 't', ' '});
    put32(16);
    put16(format);
    put16(channels);
    put32(rate);
    // Bytes per second, then bytes per frame below: mono 16-bit at 8000 Hz gives 16000 and 2.
    put32(rate * channels * bits / 8);
    put16(static_cast<std::uint16_t>(channels * bits / 8));
    put16(bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    // The payload comes last and gets no pad byte even when its size is odd, as with the three
    // bytes of the 8-bit case, so the parser has to accept a file that ends right there.
    put32(static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(WavFile, DecodesEveryPcmWidthAndFloatTo16Bit) {
    struct Case {
        const char* what;
        std::uint16_t format, bits;
        std::vector<std::uint8_t> data;
        // 8-bit input is unsigned around 128, so 255 becomes (255 - 128) * 256 = 32512. Wider
        // integers keep their top 16 bits: 0x123499 becomes 0x1234. Floats scale by 32767 and
        // clamp, so 1.0 and 2.0 both give 32767 while -1.0 gives -32767.
        std::vector<std::int16_t> expected;
    } cases[] = {
        {"8-bit", 1, 8, {0, 128, 255}, {-32768, 0, 32512}},
        {"16-bit", 1, 16, {0x00, 0x80, 0xff, 0x7f, 0x34, 0x12}, {-32768, 32767, 0x1234}},
        {"24-bit", 1, 24, {0x00, 0x00, 0x80, 0xff, 0xff, 0x7f, 0x99, 0x34, 0x12}, {-32768, 32767, 0x1234}},
        {"32-bit", 1, 32, {0, 0, 0, 0x80, 0, 0, 0x34, 0x12}, {-32768, 0x1234}},
        {"float", 3, 32, {0, 0, 0x80, 0x3f, 0, 0, 0x80, 0xbf, 0, 0, 0, 0x40}, {32767, -32767, 32767}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        WavData wav;
        std::string error;
        ASSERT_TRUE(WavFile::Parse(WavBytes(c.format, 1, 8000, c.bits, c.data), wav, &error)) << error;
        EXPECT_EQ(wav.Channels, 1);
        EXPECT_EQ(wav.Frequency, 8000);
        EXPECT_EQ(wav.Samples, c.expected);
    }
}

TEST(WavFile, RejectsWhatItCannotPlay) {
    auto noData = WavBytes(1, 1, 8000, 16, {});
    // With an empty payload the data chunk is just its 8-byte header at the end of the file.
    // Cutting it takes the 56 bytes down to 48 and leaves a valid format chunk with nothing after
    // it.
    noData.resize(noData.size() - 8);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"compressed", WavBytes(2, 1, 8000, 4, {1, 2}), "unsupported encoding 2/4 bit"},
        {"no data", noData, "no data chunk"},
    };
    for (auto& c : cases) {
        WavData wav;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, wav, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(WavFile, WriteThenReadKeepsEverySample) {
    Harness h;
    WavData out;
    out.Channels = 2;
    out.Frequency = 22050;
    // A ramp in steps of 211 from -30000, so neighbouring samples differ and a swapped channel or
    // a shifted sample would show up.
    for (int i = 0; i < 300; ++i) out.Samples.push_back(static_cast<std::int16_t>(i * 211 - 30000));
    auto file = h.DataDir() / "round.wav";
    ASSERT_TRUE(WavFile::Write(file, out));
    WavData in;
    ASSERT_TRUE(WavFile::Read(file, in));
    EXPECT_EQ(in.Channels, 2);
    EXPECT_EQ(in.Frequency, 22050);
    EXPECT_EQ(in.Samples, out.Samples);
    // 300 interleaved samples in two channels make 150 frames.
    EXPECT_EQ(in.Frames(), 150);
}

TEST(AudioClip, PeakOfAWindowWrapsALoopAndIsSilentPastAOneShot) {
    // One second at 1000 Hz, quiet but for a loud tenth at 0.9-1.0 s and a louder frame at 0.6 s
    // (the table is exact to 256 frames).
    std::vector<std::int16_t> s(1000, 1000);
    // A negative level shows that the peak uses the absolute value: 16384 / 32768 = 0.5.
    for (int i = 900; i < 1000; ++i)
        s[static_cast<size_t>(i)] = -16384;
    s[600] = 32767;
    auto clip = AudioClip::Create("peaks", 1, 1000, std::move(s));
    struct Case {
        double from, to;
        bool loop;
        float peak;
    } cases[] = {
        {0.3, 0.45, false, 1000 / 32768.0f},  // quiet
        {0.3, 0.45, true, 1000 / 32768.0f},   // quiet
        {0.8, 1.2, false, 0.5f},              // up to the end
        {1.05, 1.1, false, 0},                // past the end: silence
        {1.05, 1.15, true, 1000 / 32768.0f},  // the loop wraps round
        {1.55, 1.65, true, 32767 / 32768.0f}, // the loop wraps round
        {-0.2, -0.05, false, 0},              // before the start
        {-0.2, -0.05, true, 0.5f},            // the end of the pass before
        {0.0, 3.0, true, 32767 / 32768.0f},   // the whole loop
        {0.5, 0.4, true, 0},                  // an empty window
    };
    // A looping window is taken modulo the one-second length: 1.55-1.65 reads 0.55-0.65 and finds
    // frame 600, and -0.2 to -0.05 reads 0.8-0.95 and reaches the loud tail. The quiet windows
    // stay quiet even when widened to multiples of 256 frames: 300-450 grows to 256-512, still
    // clear of frame 600.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to) + (c.loop ? " loop" : ""));
        EXPECT_NEAR(clip->Peak(c.from, c.to, c.loop), c.peak, 1e-4);
    }
}

class ClipResources : public ::testing::Test {
protected:
    void SetUp() override {
        // The directories must exist first, because opening an output stream does not create them.
        std::filesystem::create_directories(h.DataDir() / "Resources/Audio");
        std::filesystem::create_directories(h.DataDir() / "Resources/Speakers");
        WavData beep;
        beep.Frequency = 22050;
        // 11025 frames at 22050 Hz last the 0.5 s that the load test expects.
        beep.Samples.assign(11025, 1000);
        WavFile::Write(h.DataDir() / "Resources/Audio/Beep.wav", beep);
        std::ofstream(h.DataDir() / "Resources/Audio/Broken.wav") << "not a sound";
        // Starts with the Ogg page marker, so it gets past the check for the file type and fails
        // as truncated instead.
        std::ofstream(h.DataDir() / "Resources/Audio/BrokenOgg.ogg") << "OggS and then nothing";
        // Beside a WAV of the same name, the Ogg Vorbis file is the one that loads.
        WavFile::Write(h.DataDir() / "Resources/Audio/Both.wav", beep);
        std::ofstream(h.DataDir() / "Resources/Audio/Both.ogg", std::ios::binary) << "not a sound";
        std::ofstream(h.DataDir() / "Resources/Speakers/Good.json")
            << R"({"name": "Good", "components": [{"type": "AudioSource", "_clip": "@Audio/Beep", "_loop": true,
                  "_playOnAwake": false, "_volume": 0.5}]})";
        std::ofstream(h.DataDir() / "Resources/Speakers/Bad.json")
            << R"({"name": "Bad", "components": [{"type": "AudioSource", "_clip": "@Audio/Nope"}]})";
        Resources::SetAssetRoot(h.DataDir());
    }
    void TearDown() override {
        // Without this reset, later tests in the same process would look for their sounds in this
        // test's directory, and without clearing the cache they could be handed its clips.
        Resources::SetAssetRoot({});
        AudioClip::ClearCache();
    }
    Harness h;
};

TEST_F(ClipResources, LoadsOnceByPathAndSaysWhatIsWrong) {
    auto a = AudioClip::Load("Audio/Beep");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Beep");
    EXPECT_EQ(a->ResourcePath(), "Audio/Beep");
    EXPECT_FLOAT_EQ(a->Length(), 0.5f);
    // Comparing the pointers shows that the second load returns the cached clip and not an equal
    // copy.
    EXPECT_EQ(AudioClip::Load("Audio/Beep"), a);
    EXPECT_EQ(AudioClip::Load("Audio/Missing"), nullptr);
    // Must stay ahead of the damaged files below, which add their own messages to the same log.
    EXPECT_EQ(h.Log().Count(LogType::Error), 0); // missing is the caller's to report
    EXPECT_EQ(AudioClip::Load("Audio/Broken"), nullptr);
    EXPECT_TRUE(h.Log().ContainsSubstring("Broken.wav: not a RIFF/WAVE file"));
    EXPECT_EQ(AudioClip::Load("Audio/BrokenOgg"), nullptr);
    EXPECT_TRUE(h.Log().ContainsSubstring("BrokenOgg.ogg: truncated stream"));
    // The WAV beside it is valid, so a null result shows that a bad Ogg file is not replaced by
    // its WAV neighbour.
    EXPECT_EQ(AudioClip::Load("Audio/Both"), nullptr);
    EXPECT_TRUE(h.Log().ContainsSubstring("Both.ogg: not an Ogg Vorbis stream"));
}

TEST_F(ClipResources, SourcesAuthoredInTemplatesGetTheirClip) {
    GameObject* speaker = Instantiate(Resources::Load("Speakers/Good"));
    ASSERT_NE(speaker, nullptr);
    auto* src = speaker->GetComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    ASSERT_NE(src->Clip(), nullptr);
    EXPECT_EQ(src->Clip()->Name(), "Beep");
    EXPECT_TRUE(src->Loop());
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->Volume(), 0.5f);

    // A clip reference that cannot be resolved fails the whole template, so no object with a
    // silent source is produced.
    EXPECT_EQ(Resources::Load("Speakers/Bad"), nullptr);
    EXPECT_TRUE(h.Log().ContainsSubstring("no sound Audio/Nope.ogg in the resources"));
}

} // namespace

namespace {

// Reads an encoded sound from the source tree, independent of the asset root. If the file cannot
// be opened the result is empty, which the caller's size check catches.
std::vector<std::uint8_t> ShippedOggBytes(const char* name) {
    std::ifstream in(std::filesystem::path(RAGDOLL_SOURCE_DIR) / "assets/Resources/Audio" /
                         (std::string(name) + ".ogg"),
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sound file cut short (a download that stopped) or not Vorbis at all fails with the reason
// instead of playing part of a sound or noise.
TEST(OggFile, DamagedStreamsAreRefusedWithTheReason) {
    const auto whole = ShippedOggBytes("Creak");
    // Also guards the cuts below: on an empty vector, size() - 1 would wrap round and cut(40)
    // would run past the end.
    ASSERT_GT(whole.size(), 2000u);
    WavData ok;
    ASSERT_TRUE(OggFile::Parse(whole, ok));
    EXPECT_EQ(ok.Frames(), 15435); // exactly the frames that were encoded

    auto cut = [&](size_t n) {
        return std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n));
    };
    auto flipped = whole;
    // XOR with 0xFF inverts all eight bits, so the byte changes whatever its value was.
    flipped[flipped.size() / 2] ^= 0xFF; // in the audio: the page checksum no longer matches
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "not an Ogg Vorbis stream"},
        {"a WAV file", WavBytes(1, 1, 22050, 16, {0, 0, 1, 0}), "not an Ogg Vorbis stream"},
        {"cut inside the headers", cut(40), "truncated stream"},
        {"cut halfway", cut(whole.size() / 2), "truncated stream"},
        {"last byte missing", cut(whole.size() - 1), "truncated stream"},
        {"a byte flipped", flipped, "damaged stream"},
    };
    for (const Case& c : cases) {
        WavData out;
        std::string error;
        EXPECT_FALSE(OggFile::Parse(c.bytes, out, &error)) << c.what;
        // Only the start of the message is compared, so the parser may add details after the
        // reason.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.what << ": " << error;
    }
}

TEST(SoundBank, EveryGeneratedClipLoadsAsSmallMonoAudio) {
    Harness h;
    const char* names[] = {"Click",         "Break",       "Explosion",  "Burn",         "Electric",
                           "LevelComplete", "Gunshot",     "Cannon",     "Hammer",       "Whoosh",
                           "DoorOpen",      "DoorClose",   "SawLoop",    "MicrowaveHum", "BackgroundMusic",
                           "Honk",          "Boing",       "ZoneHum",    "Creak",        "FlameJet",
                           "Crackle",       "SwitchClunk", "MetalClang", "WoodKnock",    "StoneThud",
                           "BladeSlice",    "SpikeStab",   "SawCut"};
    for (const char* n : names) {
        auto clip = AudioClip::Load(std::string("Audio/") + n);
        // Stops at the first clip that fails to load, since the checks below dereference it; those
        // only record a failure and go on.
        ASSERT_NE(clip, nullptr) << n;
        EXPECT_EQ(clip->Channels(), 1) << n;
        EXPECT_EQ(clip->Frequency(), 22050) << n;
        EXPECT_GT(clip->Length(), 0.04f) << n;
    }
    // Needs no null check, because the loop has already loaded this name.
    EXPECT_GE(AudioClip::Load("Audio/BackgroundMusic")->Length(), 30.0f);
    AudioClip::ClearCache();
}

} // namespace
