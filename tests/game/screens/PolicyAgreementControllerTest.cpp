/*
 * Opens the policy pop-up over a base screen, presses its accept button and checks what follows: a
 * saved preference, an analytics event without parameters and the return to the base screen.
 * Firebase is answered as available before any screen loads, so the report can be looked for right
 * after the press.
 */
#include "game/screens/PolicyAgreementController.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/ScenesManager/ScreenFixture.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/World.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using Tessarine::ScenesManager::Manager;
using testsupport::ScreenAssets;

namespace {

TEST(PolicyAgreement, AcceptStoresReportsAndCloses) {
    Harness h;
    ScreenAssets assets;
    auto analytics = std::make_shared<testsupport::RecordingAnalytics>();
    auto app = std::make_shared<testsupport::ScriptedFirebaseApp>();
    sdk::Sdk::Use(analytics);
    sdk::Sdk::Use(app);
    assets.Scene("Base", ScreenAssets::Screen("Base"));
    // The button field points to the child with id "accept", which is the object the test later
    // finds by its name and presses.
    assets.Scene("PolicyAgreement", R"({"name": "PolicyAgreement",
      "components": [{"type": "PolicyAgreementController", "_acceptButton": "#accept:Button"}],
      "children": [{"name": "Canvas", "layer": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
        "children": [{"name": "Accept", "id": "accept", "layer": "UI", "transform": {"type": "RectTransform"},
                      "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
    GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    ASSERT_TRUE(app->Answer(sdk::DependencyStatus::Available));
    ASSERT_TRUE(h.LoadScene("Base"));
    h.RunFor(0.3);
    EXPECT_FALSE(PolicyAgreementController::HasAcceptedPolicy());

    Manager::Add("PolicyAgreement");
    h.RunFor(0.2);
    auto* policy = FindObjectOfType<PolicyAgreementController>();
    ASSERT_NE(policy, nullptr);
    ASSERT_EQ(Manager::TopController(), policy);
    FindGameObject("Accept")->GetComponent<Button>()->Press();

    // No frame runs between the press and these checks, so storing and reporting must happen
    // within the press itself. Closing may take the 0.2 seconds given below.
    EXPECT_EQ(PlayerPrefs::GetInt("HasAcceptedPolicy"), 1);
    EXPECT_TRUE(PolicyAgreementController::HasAcceptedPolicy());
    // This has to stop the test on failure, because back() on an empty list is undefined.
    ASSERT_FALSE(analytics->Events().empty());
    EXPECT_EQ(analytics->Events().back().Name, "Policy_Btn_Accept_Tap");
    EXPECT_TRUE(analytics->Events().back().Parameters.empty());
    h.RunFor(0.2);
    EXPECT_EQ(FindObjectOfType<PolicyAgreementController>(), nullptr) << "closed like the back key";
    EXPECT_EQ(Manager::TopController()->SceneName(), "Base");
}

} // namespace
