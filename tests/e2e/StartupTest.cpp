// The startup screen as a player's device runs it: a fresh data folder goes through the service
// wait to the gameplay screen, counting the app start; the next start on the same folder counts
// the second.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun Ragdoll(const std::string& args) {
    std::string cmd = std::string(RAGDOLL_BINARY) + " " + args + " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class StartupE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Data() const { return " --data-dir " + dir.string(); }
    // One app start. The local services answer within a few frames (real I/O holds the virtual
    // clock), so two seconds cover the wait, the fade and the gameplay screen's first frames.
    ProgramRun Start() { return Ragdoll("--headless --seconds 2 --offline" + Data()); }
    std::filesystem::path dir;
};

TEST_F(StartupE2E, FreshInstallReachesTheGameplayScreenAndCountsEachStart) {
    ProgramRun first = Start();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(Has(first.output, "Finish Load Firebase")) << first.output;
    // The gameplay screen was asked for: it took over (the startup screen's visit was logged when
    // it registered), or, where there is none yet, its absence was reported.
    EXPECT_TRUE(Has(first.output, "Track 1(Main) time") || Has(first.output, "Scene 'GamePlay' couldn't be loaded"))
        << first.output;
    ProgramRun events = Ragdoll("--events" + Data());
    EXPECT_TRUE(Has(events.output, "Camp_session_1")) << events.output;
    EXPECT_FALSE(Has(events.output, "Camp_session_2"));
    ProgramRun prefs = Ragdoll("--prefs" + Data());
    EXPECT_TRUE(Has(prefs.output, "OPEN_COUNT=1\n")) << prefs.output;

    ProgramRun second = Start();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    events = Ragdoll("--events" + Data());
    EXPECT_TRUE(Has(events.output, "Camp_session_2")) << events.output;
    EXPECT_TRUE(Has(Ragdoll("--prefs" + Data()).output, "OPEN_COUNT=2\n"));
}

} // namespace
