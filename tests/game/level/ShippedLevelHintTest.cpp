// Every shipped level's hint and par: the ghost finger presses where a press really takes hold of
// the object, for every draggable there is; on a level with a plan it shows the first step on
// screen and clear of the HUD and reaches its target, and the plan's par is at least one drag.
#include "game/autoplay/AutoplayPlan.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/HintFinger.h"
#include "game/props/ObjectControllerBase.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Fingers.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using VarkoGames::UserSaveData::UserDataLevelManager;

namespace {

std::vector<int> LevelsWithHints() {
    namespace fs = std::filesystem;
    std::vector<int> numbers;
    for (auto& e : fs::directory_iterator(fs::path(RAGDOLL_ASSET_DIR) / "Resources" / "LevelData")) {
        const std::string name = e.path().stem().string();
        if (e.path().extension() != ".json" || name.rfind("LevelStage_", 0) != 0) continue;
        if (const int n = std::atoi(name.c_str() + 11); n > 0) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

class ShippedHint : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        UserDataLevelManager::ResetInstance();
        Resources::SetAssetRoot({});
        Resources::UnloadUnusedAssets();
        h = std::make_unique<Harness>();
        sdk::Sdk::Use(analytics);
        sdk::Sdk::Use(app);
        FirebaseManager::instance();
        h->Frame();
        ASSERT_TRUE(app->Answer(sdk::DependencyStatus::Available));
        h->Frame();
    }
    void TearDown() override {
        h.reset();
        Resources::UnloadUnusedAssets();
        UserDataLevelManager::ResetInstance();
        Screen::Reset();
    }
    static GameManager* Manager() {
        GamePlayController* gp = GamePlayController::Instance();
        return gp ? gp->GameManger() : nullptr;
    }
    // The gameplay screen on saved level `n` with both tutorials done, level and camera in place.
    void Open(int n) {
        UserDataLevelManager::Instance().SetLevelIndex(n);
        PlayerPrefs::SetInt("Tutorial_LVL_1", 1);
        PlayerPrefs::SetInt("Tutorial_LVL_2", 2);
        ASSERT_TRUE(h->LoadScene("GamePlay"));
        ASSERT_TRUE(h->RunUntil([] { return Manager() && Manager()->GameCamera(); }, 2))
            << "level never in place";
        h->RunFor(0.3);
    }
    static Vector2 Fingertip() {
        auto* hand = static_cast<RectTransform*>(FindGameObject("GhostHand")->GetTransform());
        return hand->LocalToScreen().Apply({0, 0});
    }

    std::unique_ptr<Harness> h;
    std::shared_ptr<testsupport::RecordingAnalytics> analytics =
        std::make_shared<testsupport::RecordingAnalytics>();
    std::shared_ptr<testsupport::ScriptedFirebaseApp> app =
        std::make_shared<testsupport::ScriptedFirebaseApp>();
};

TEST_P(ShippedHint, APressWhereTheGhostFingerPressesTakesHoldOfEveryDraggable) {
    Open(GetParam());
    std::vector<ObjectControllerBase*> all;
    GamePlayController::Instance()->CurrentLevel()->GetComponentsInChildren<ObjectControllerBase>(all);
    ASSERT_FALSE(all.empty());
    Time::SetTimeScale(0);
    for (ObjectControllerBase* wanted : all) {
        GameObject* object = wanted->GetGameObject();
        SCOPED_TRACE(object->Name());
        const HintFinger::Press press = Manager()->PressPointOn(object);
        const Vector3 world =
            press.on ? press.on->TransformPoint(press.local) : HintFinger::Middle(object) + press.local;
        const Vector3 p = Manager()->GameCamera()->WorldToScreenPoint(world);
        if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > Screen::Width() || p.y > Screen::Height()) {
            ADD_FAILURE() << "off screen";
            continue;
        }
        h->FingerDown(0, {p.x, p.y});
        h->Frame();
        ObjectControllerBase* held = Manager()->HeldController();
        EXPECT_EQ(held, wanted) << "took " << (held ? held->GetGameObject()->Name() : "nothing") << " at "
                                << p.x << ", " << p.y;
        h->FingerUp(0);
        h->Frame();
    }
}

TEST_P(ShippedHint, TheGhostFingerShowsThePlansFirstStepOnScreenAndReachesItsTarget) {
    Open(GetParam());
    AutoplayPlan* plan = Manager()->LevelPlan();
    if (!plan) GTEST_SKIP() << "no plan: par " << Manager()->Par() << ", the hint is the outline alone";
    EXPECT_GE(Manager()->Par(), 1);
    ASSERT_FALSE(plan->steps.empty());
    GameObject* object = plan->steps[0].object.Get();
    ASSERT_NE(object, nullptr) << "the first step presses on nothing";

    // Frozen, so the pose the finger is checked against holds still.
    Time::SetTimeScale(0);
    Manager()->OnClickHintButton();
    auto* finger = FindGameObject("HintFinger")->GetComponent<HintFinger>();
    ASSERT_TRUE(finger->Playing());
    Vector2 from, to;
    ASSERT_TRUE(finger->ScreenEnds(from, to)) << "an end behind the camera";
    for (Vector2 p : {from, to}) {
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= Screen::Width() && p.y <= Screen::Height())
            << "off screen at " << p.x << ", " << p.y;
    }
    EXPECT_FALSE(Fingers::IsOverGui(from)) << "the press shows under the HUD";
    h->RunFor(1.3f); // the ghost has arrived
    EXPECT_LT(Vector2::Distance(Fingertip(), to), 2.0f);

    // A press where the ghost presses holds the plan's object.
    h->FingerDown(0, from);
    h->Frame();
    ObjectControllerBase* held = Manager()->HeldController();
    ASSERT_NE(held, nullptr) << "nothing taken at " << from.x << ", " << from.y;
    ObjectControllerBase* wanted = object->GetComponentInParent<ObjectControllerBase>(true);
    if (!wanted) wanted = object->GetComponentInChildren<ObjectControllerBase>(true);
    EXPECT_EQ(held, wanted) << "took " << held->GetGameObject()->Name() << " instead of " << object->Name();
    EXPECT_FALSE(finger->Playing()) << "the touch puts the ghost away";
    h->FingerUp(0);
    h->Frame();
}

std::string HintLevelName(const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedHint, ::testing::ValuesIn(LevelsWithHints()), HintLevelName);

} // namespace
