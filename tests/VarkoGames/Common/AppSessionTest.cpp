/*
 * Checks that app starts are counted in the saved preferences and that the first five are reported
 * to analytics. Doubles for analytics and Firebase are registered before the FirebaseManager
 * component is added. The first start happens before Firebase answers and covers the waiting path;
 * the later ones are reported directly.
 */
#include "VarkoGames/Common/AppSession.h"

#include "Tessarine/Firebase/FirebaseManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using VarkoGames::Common::AppSession;

namespace {

TEST(AppSession, CountsEveryStartAndReportsTheFirstFive) {
    Harness h;
    auto analytics = std::make_shared<testsupport::RecordingAnalytics>();
    auto app = std::make_shared<testsupport::ScriptedFirebaseApp>();
    sdk::Sdk::Use(analytics);
    sdk::Sdk::Use(app);
    GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();

    // Before analytics is ready the report waits for it, and then names the count of that time.
    EXPECT_EQ(AppSession::GetSessionNumber(), 0);
    AppSession::IncreaseSessionNumber();
    // The count is stored at once, even while its report is still waiting.
    EXPECT_EQ(PlayerPrefs::GetInt("OPEN_COUNT"), 1);
    EXPECT_TRUE(analytics->Events().empty());
    ASSERT_TRUE(app->Answer(sdk::DependencyStatus::Available));
    h.Frame();
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(analytics->Events()[0].Name, "Camp_session_1");
    EXPECT_TRUE(analytics->Events()[0].Parameters.empty());

    // No frame runs between these starts, so their events must be sent within the call. The sixth
    // raises the count to 6 but adds no event.
    for (int start = 2; start <= 6; ++start) AppSession::IncreaseSessionNumber();
    EXPECT_EQ(AppSession::GetSessionNumber(), 6);
    std::vector<std::string> names;
    for (auto& e : analytics->Events()) names.push_back(e.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Camp_session_1", "Camp_session_2", "Camp_session_3", "Camp_session_4",
                                               "Camp_session_5"}));
}

} // namespace
