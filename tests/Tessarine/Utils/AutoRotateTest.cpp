// The stepping spinner: -30° about local z every 0.03 s, in real time unless told otherwise.
#include "Tessarine/Utils/AutoRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using Tessarine::Utils::AutoRotate;

namespace {

TEST(AutoRotate, StepsAboutItsLocalZInRealTimeUnlessToldToFollowGameTime) {
    // The expected counts follow from stepping at frame boundaries only. At full speed 0.03 s is
    // reached on the second 0.02 s frame, so 60 frames give about 30 steps, not 1.2 / 0.03 = 40.
    // At a quarter of game time each frame adds 0.005 s, so a step takes six or seven frames: 10
    // or 8 steps.
    struct Case {
        bool ignoreTimeScale;
        float timeScale;
        int minSteps, maxSteps; // over 1.2 s of real time in frames of 0.02 s
    } cases[] = {{true, 1, 29, 31}, {true, 0.25f, 29, 31}, {false, 1, 29, 31}, {false, 0.25f, 8, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ignoreTimeScale << " at " << c.timeScale);
        Harness h;
        Time::SetTimeScale(c.timeScale);
        GameObject* parent = GameObject::Create("Tilted");
        // Turning the parent 90° about y separates the spinner's local z from the world's, so a
        // rotation about the wrong axis would show. SetParent with false leaves the child's local
        // pose as it is.
        parent->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
        GameObject* go = GameObject::Create("Spinner");
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        auto* spin = go->AddComponent<AutoRotate>();
        spin->ignoreTimeScale = c.ignoreTimeScale;
        EXPECT_FLOAT_EQ(spin->anglePerRotation, -30);
        EXPECT_FLOAT_EQ(spin->rotateInterval, 0.03f);
        int steps = 0;
        Quaternion last = go->GetTransform()->LocalRotation();
        for (int i = 0; i < 60; ++i) {
            h.Frame(0.02);
            Quaternion now = go->GetTransform()->LocalRotation();
            // One degree lies well above rounding noise and well below a 30° step, so frames
            // without a step are not counted.
            if (Quaternion::Angle(now, last) > 1) {
                ++steps;
                EXPECT_NEAR(Quaternion::Angle(now, last), 30, 1e-2);
                // Always about the local z axis, whatever the parent's turn.
                EXPECT_TRUE(Vector3::Approximately(now * Vector3(0, 0, 1), {0, 0, 1}, 1e-4f));
            }
            last = now;
        }
        EXPECT_GE(steps, c.minSteps);
        EXPECT_LE(steps, c.maxSteps);
    }
}

} // namespace
