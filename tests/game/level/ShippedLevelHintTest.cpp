// Every shipped level's hint and par: the ghost finger presses where a press really takes hold of
// the object, for every draggable there is; on a level with a plan it shows the first step on
// screen and clear of the HUD and reaches its target, and the plan's par is at least one drag.
#include "game/autoplay/AutoplayPlan.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/HintFinger.h"
#include "game/props/ObjectControllerBase.h"
#include "game/support/GameplayTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Fingers.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;

namespace {

class ShippedHint : public gameplaytest::GameplayTest, public ::testing::WithParamInterface<int> {
protected:
    // The gameplay screen on saved level `n`, and a moment for it to settle.
    void Open(int n) {
        ASSERT_NO_FATAL_FAILURE(GameplayTest::Open(n));
        h->RunFor(0.3);
    }
    static Vector2 Fingertip() {
        auto* hand = static_cast<RectTransform*>(FindGameObject("GhostHand")->GetTransform());
        return hand->LocalToScreen().Apply({0, 0});
    }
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
        const HintFinger::Press press = Gm()->PressPointOn(object);
        const Vector3 world =
            press.on ? press.on->TransformPoint(press.local) : HintFinger::Middle(object) + press.local;
        const Vector3 p = Gm()->GameCamera()->WorldToScreenPoint(world);
        if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > Screen::Width() || p.y > Screen::Height()) {
            ADD_FAILURE() << "off screen";
            continue;
        }
        h->FingerDown(0, {p.x, p.y});
        h->Frame();
        ObjectControllerBase* held = Gm()->HeldController();
        EXPECT_EQ(held, wanted) << "took " << (held ? held->GetGameObject()->Name() : "nothing") << " at "
                                << p.x << ", " << p.y;
        h->FingerUp(0);
        h->Frame();
    }
}

TEST_P(ShippedHint, TheGhostFingerShowsThePlansFirstStepOnScreenAndReachesItsTarget) {
    Open(GetParam());
    AutoplayPlan* plan = Gm()->LevelPlan();
    if (!plan) GTEST_SKIP() << "no plan: par " << Gm()->Par() << ", the hint is the outline alone";
    EXPECT_GE(Gm()->Par(), 1);
    ASSERT_FALSE(plan->steps.empty());
    GameObject* object = plan->steps[0].object.Get();
    ASSERT_NE(object, nullptr) << "the first step presses on nothing";

    // Frozen, so the pose the finger is checked against holds still.
    Time::SetTimeScale(0);
    Gm()->OnClickHintButton();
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
    ObjectControllerBase* held = Gm()->HeldController();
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

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedHint, ::testing::ValuesIn(gameplaytest::ShippedLevelNumbers()),
                         HintLevelName);

} // namespace
