// The debug kit's example screen as a tester uses it.
#include "Tessarine/Utils/DebugManager.h"
#include "Tessarine/Utils/ErrorLogger.h"
#include "Tessarine/Utils/ToastMessage.h"

#include "support/Program.h"

#include "platform/core/World.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace platform;
using namespace Tessarine::Utils;

namespace {

// Presses the two buttons of the screen in turn, the first to throw and the second to switch the
// debug mode and reload.
TEST(DebugSwitchExample, TestThrowsIntoTheLogFileAndTheToggleReloadsWithAToast) {
    Harness h;
    ErrorLogger::Initialize(); // as the program's start-up does; the screen calls it again
    ASSERT_TRUE(h.LoadScene("DebugSwitchExample"));
    h.Frames(2);
    // The handler throws; the engine catches it and logs it as an exception, which the logger then
    // writes to disk.
    FindGameObject("TestButton")->GetComponent<Button>()->Press();
    h.Frames(2);
    EXPECT_TRUE(h.Log().Contains("std::runtime_error: Test", LogType::Exception));
    std::string written;
    // The file name carries the current day, so the files are found by their prefix and joined.
    for (auto& entry : std::filesystem::directory_iterator(h.DataDir())) {
        if (entry.path().filename().string().rfind("log_", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        written += ss.str();
    }
    EXPECT_NE(written.find(": std::runtime_error: Test\nLog type: Exception.\nStack trace:\n"),
              std::string::npos)
        << "the logger wrote it to the day's file";
    // Initialize has run twice by now, so a second registration would show up as a second entry.
    EXPECT_EQ(testsupport::Count(written, "Log type: "), 1u) << "one error, one entry\n" << written;

    FindGameObject("ToggleButton")->GetComponent<Button>()->Press();
    EXPECT_TRUE(DebugManager::DebugModeActive());
    h.Frames(2);
    // Looked up anew, as the reload replaces the scene's objects and earlier pointers no longer
    // hold.
    ASSERT_NE(FindGameObject("ToggleButton"), nullptr) << "reloaded";
    auto* toast = FindObjectOfType<ToastMessage>(true);
    ASSERT_NE(toast, nullptr) << "survived the reload";
    EXPECT_EQ(toast->GetText()->GetText(), "DebugModeActive: True");
}

} // namespace
