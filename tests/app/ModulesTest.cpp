// The program's module list and the frame order of its modules: physics after the tweens,
// the UI after input, the test network's ads over everything drawn.
#include "app/Modules.h"
#include "platform/core/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(LinkedModules, EveryRegisteredModuleIsListedAndRegistered) {
    for (const bool* registered : app::LinkedModules())
        EXPECT_TRUE(*registered);
    EXPECT_EQ(app::LinkedModules().size(), platform::EngineModule::Names().size());
}

TEST(LinkedModules, SystemsAreMadeInTheFrameOrder) {
    EXPECT_THAT(platform::EngineModule::Names(),
                ::testing::ElementsAre("audio", "tween", "physics", "input", "ui", "pool", "render", "sdk",
                                       "test_ad_network_view"));
}

} // namespace
