// One rule for scene names at every way in: the command line, the screen manager and the
// engine's scene loads refuse a name that climbs out of the scene folder, is absolute or holds
// a NUL, and take ordinary names with folders.
#include "Tessarine/ScenesManager/Manager.h"
#include "platform/core/AssetName.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/testing/Harness.h"
#include "support/Program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using platform::AssetNameProblem;

class SceneNameRule : public ::testing::Test {
protected:
    void SetUp() override { platform::Resources::SetAssetRoot(RAGDOLL_TEST_ASSETS); }
    void TearDown() override { platform::Resources::SetAssetRoot({}); }
    testsupport::TempDir dir{"ragdoll-scene-name"};
};

TEST_F(SceneNameRule, EveryEntryPointRefusesNamesThatLeaveTheSceneFolder) {
    // A scene file outside the asset folder, so an absolute name would find something to load.
    const auto outside = dir.Path() / "Outside";
    std::ofstream(outside.string() + ".json") << R"({"name": "Outside"})";
    struct Case {
        std::string name;
        bool refused;
    } cases[] = {
        {"../Scenes/Empty", true}, // resolves to a real scene through the parent folder
        {"Render/../Empty", true}, {"./Empty", true},
        {outside.string(), true},  {std::string("Empty\0.json", 11), true},
        {"Render\\Colors", true},  {"Render//Colors", true},
        {"Render/", true},         {"", true},
        {"Empty", false},          {"Render/Colors", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("name '" + c.name + "'");
        EXPECT_EQ(!AssetNameProblem(c.name).empty(), c.refused);
        platform::Harness h;
        EXPECT_EQ(Tessarine::ScenesManager::Manager::SceneExists(c.name), !c.refused);
        EXPECT_EQ(platform::SceneManager::LoadScene(c.name), !c.refused);
        // The program reads argv, where a NUL cannot be written; an empty name is a missing value.
        if (c.name.find('\0') != std::string::npos || c.name.empty()) continue;
        auto run = testsupport::RunRagdoll("--headless --frames 1 --scene '" + c.name + "' --data-dir " +
                                               dir.Path().string(),
                                           "RAGDOLL_ASSETS='" + std::string(RAGDOLL_TEST_ASSETS) + "' ");
        EXPECT_EQ(run.exitCode, c.refused ? 2 : 0) << run.output;
        if (c.refused) {
            EXPECT_NE(run.output.find("is not a scene name"), std::string::npos) << run.output;
        }
    }
}

} // namespace
