// The star rule: drags of the attempt against par, a star off per hint granted; par from the
// drag steps of a level's plan.
#include "game/level/StarRule.h"
#include "game/autoplay/AutoplayPlan.h"

#include "platform/core/GameObject.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(StarRule, DragsAgainstParAndHintsGranted) {
    struct Case {
        int drags, par, hints, stars;
    } cases[] = {
        {1, 1, 0, 3},    {0, 0, 0, 3},  {2, 3, 0, 3}, // at or under par
        {2, 1, 0, 2},    {3, 1, 0, 2},  {6, 4, 0, 2}, // up to two past par
        {4, 1, 0, 1},    {12, 2, 0, 1},               // more
        {1, 1, 1, 2},    {3, 1, 1, 1},  {1, 1, 2, 1}, // each hint granted costs a star
        {9, 1, 5, 1},                                 // never below one
        {-1, -2, -3, 3},                              // nonsense counts read as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drags << " drags, par " << c.par << ", " << c.hints << " hints");
        EXPECT_EQ(StarRule::Stars(c.drags, c.par, c.hints), c.stars);
    }
}

// Steps that press on an object are drags, also once that object broke; a step with nothing to
// press on (a wait) is not.
TEST(StarRule, ParCountsThePlansDragSteps) {
    Harness h;
    EXPECT_EQ(StarRule::Par(nullptr), StarRule::PAR_WITHOUT_PLAN);
    GameObject* level = GameObject::Create("Level");
    auto* plan = level->AddComponent<AutoplayPlan>();
    EXPECT_EQ(StarRule::Par(plan), 0);
    GameObject* crate = GameObject::Create("Crate");
    GameObject* glass = GameObject::Create("Glass");
    plan->steps.resize(3);
    plan->steps[0].object = crate;
    plan->steps[0].target = glass;
    plan->steps[2].object = glass;
    plan->steps[2].point = {1, 2, 0};
    EXPECT_EQ(StarRule::Par(plan), 2);
    DestroyImmediate(glass);
    EXPECT_EQ(StarRule::Par(plan), 2) << "a broken prop was still a drag of the plan";
}

} // namespace
