/*
 * Checks that a shake moves the camera around its rest pose, stays within its bounds, ends on time
 * and leaves no offset behind. The first test runs the component frame by frame and measures the
 * transform against the rest pose. The second steps a CameraShakeInstance by hand, without an
 * engine, to pin its fade arithmetic.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/CameraShaker.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

TEST(CameraShaker, ShakesAroundTheRestPoseAndSettlesBackOnIt) {
    Harness h;
    auto* cam = GameObject::Create("Camera");
    auto* shaker = cam->AddComponent<CameraShaker>();
    shaker->SetRestPositionOffset({0, 1, -10});
    shaker->SetRestRotationOffset({10, 0, 0});
    h.Frame();
    EXPECT_TRUE(Vector3::Approximately(cam->GetTransform()->LocalPosition(), {0, 1, -10}));
    shaker->ShakeOnce(8, 8, 0.1f, 1);
    float widest = 0, widestTurn = 0;
    int frames = 0;
    // The cap of 600 frames ends the loop if a shake fails to die, and the frame limits below then
    // report it.
    while (shaker->ShakeCount() > 0 && frames < 600) {
        h.Frame();
        ++frames;
        Vector3 off = cam->GetTransform()->LocalPosition() - Vector3(0, 1, -10);
        widest = std::max(widest, off.Magnitude());
        widestTurn = std::max(widestTurn, Quaternion::Angle(cam->GetTransform()->LocalRotation(), Quaternion::Euler(10, 0, 0)));
        // Noise is within +-0.5 per axis: offsets stay within 8 * 0.15 * 0.5 per axis.
        EXPECT_LE(std::fabs(off.x), 8 * 0.15f * 0.5f + 1e-4f);
    }
    EXPECT_GT(widest, 0.05f) << "it did shake";
    EXPECT_GT(widestTurn, 0.5f);
    // Fades run at twice the speed of their times (0.1 s in, 1 s out): gone in about 0.55 s.
    EXPECT_GT(frames, 25);
    // 0.05 s in plus 0.5 s out is about 33 frames of 1/60 s; the limits leave room for rounding.
    EXPECT_LT(frames, 45);
    h.Frame();
    EXPECT_TRUE(Vector3::Approximately(cam->GetTransform()->LocalPosition(), {0, 1, -10}, 1e-5f));
    EXPECT_LT(Quaternion::Angle(cam->GetTransform()->LocalRotation(), Quaternion::Euler(10, 0, 0)), 0.01f);
}

TEST(CameraShaker, NoFadeInStartsAtFullStrengthAndShakesAddUp) {
    CameraShakeInstance s(2, 4, 0, 0.5f, 3);
    EXPECT_FLOAT_EQ(s.Fade(), 1);
    s.UpdateShake(0.1f);
    // One update takes off 0.1 / 0.5 = 0.2 of the fade.
    EXPECT_NEAR(s.Fade(), 0.8f, 1e-5f) << "fades out from the first update";
    // Six updates in total would take off 1.2. Five would land right on zero, where rounding could
    // leave a remainder.
    for (int i = 0; i < 5; ++i) s.UpdateShake(0.1f);
    EXPECT_TRUE(s.IsDead());
    // Updating a finished shake is allowed and adds no offset.
    EXPECT_EQ(s.UpdateShake(0.1f), Vector3::zero());
}

} // namespace
