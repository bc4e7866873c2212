/*
 * Checks that widgets and objects carrying the logging components send the right analytics events.
 * A test builds its objects from authored JSON, runs a frame so the components can start, works
 * the widgets, and then reads what the recording analytics received. The services have to be ready
 * before that, which SetUp arranges.
 */
#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/Firebase/LogFirebaseEventOnClick.h"
#include "Tessarine/Firebase/LogFirebaseOnStart.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLoader.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include "support/ServicesReady.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Takes the recording analytics from ServicesReady and adds building from JSON.
class LogFromWidgets : public ::testing::Test, protected testsupport::ServicesReady {
protected:
    void SetUp() override { ASSERT_TRUE(MakeServicesReady(h)); }
    // Builds an authored object and puts it in the scene.
    GameObject* Make(const std::string& json) {
        // The holder is local to this call and only receives the built originals. What is returned
        // is an instantiated copy, which is why names seen in the log end in "(Clone)". Gives null
        // if nothing was built.
        Scene holder("holder", "", false);
        std::vector<GameObject*> roots;
        std::string error;
        EXPECT_TRUE(TemplateLoader::Build(Json::parse(json), "test", holder, roots, error)) << error;
        return roots.empty() ? nullptr : Instantiate(roots[0]);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& e : analytics->Events()) n.push_back(e.Name);
        return n;
    }
    Harness h;
};

TEST_F(LogFromWidgets, ButtonsAndTogglesLogTheirEvents) {
    auto* button = Make(R"({"name": "Btn", "components": [{"type": "Button"},
        {"type": "LogFirebaseEventOnClick", "eventName": "Hint_Tap"}]})");
    auto* toggle = Make(R"({"name": "Tgl", "components": [{"type": "Toggle", "_isOn": false},
        {"type": "LogFirebaseEventOnClick", "eventName": "Music_On", "eventName_ToggleOff": "Music_Off", "uiType": 1}]})");
    // With autoAddListener off the component does not hook itself to the button, so pressing it
    // must log nothing.
    auto* manual = Make(R"({"name": "Manual", "components": [{"type": "Button"},
        {"type": "LogFirebaseEventOnClick", "eventName": "Never", "autoAddListener": false}]})");
    // The presses below would be lost without this frame, because the components add their
    // listeners when they start.
    h.Frame();
    button->GetComponent<Button>()->Press();
    toggle->GetComponent<Toggle>()->SetIsOn(true);
    toggle->GetComponent<Toggle>()->SetIsOn(false);
    manual->GetComponent<Button>()->Press();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hint_Tap", "Music_On", "Music_Off"}));

    // uiType 1 expects a Toggle on the same object. There is none, so the component reports it by
    // object name.
    Make(R"({"name": "Lonely", "components": [{"type": "LogFirebaseEventOnClick", "uiType": 1}]})");
    h.Frame();
    EXPECT_TRUE(h.Log().ContainsSubstring("Lonely(Clone) LogFirebaseEventOnClick No toggle component"));
}

TEST_F(LogFromWidgets, StartLogsAnEventOrAScreenView) {
    Make(R"({"name": "E", "components": [{"type": "LogFirebaseOnStart", "eventName": "Shop_Open"}]})");
    // With m_Type 1 the eventName is not the event's name: it becomes the screen_name parameter of
    // a screen_view event.
    Make(R"({"name": "S", "components": [{"type": "LogFirebaseOnStart", "eventName": "Shop", "m_Type": 1, "screenClass": "Store"}]})");
    h.Frame();
    ASSERT_EQ(analytics->Events().size(), 2u);
    EXPECT_EQ(analytics->Events()[0].Name, "Shop_Open");
    EXPECT_EQ(analytics->Events()[1].Name, "screen_view");
    EXPECT_EQ(analytics->Events()[1].Parameters,
              (std::vector<sdk::Parameter>{sdk::Parameter("screen_name", "Shop"), sdk::Parameter("screen_class", "Store")}));
}

} // namespace
