// The secondary camera takes the shake rig's pose once, when it starts.
#include "game/level/CameraSubController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/CameraShaker.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CameraSubController, TakesTheRigsLocalPositionAndWorldRotationOnceAtStart) {
    Harness h;
    GameObject* rig = GameObject::Create("Rig");
    auto* shaker = rig->AddComponent<CameraShaker>();
    shaker->SetRestPositionOffset({1, 2, -8});
    shaker->SetRestRotationOffset({20, 10, 0});
    h.Frame(); // the rig sits at its rest pose

    GameObject* sub = GameObject::Create("SubCamera");
    auto* follower = sub->AddComponent<CameraSubController>();
    // The shaker reference is filled in by field name before the next frame runs, because the
    // follower copies the pose when it starts and needs its source by then.
    FieldList fields;
    follower->VisitFields(fields);
    *static_cast<Ref<CameraShaker>*>(fields.Find("_camShaker")->field) = shaker;
    h.Frame();
    // Neither object is given a parent here, so this checks the copied numbers but cannot tell
    // local position from world position.
    EXPECT_TRUE(Vector3::Approximately(sub->GetTransform()->LocalPosition(), {1, 2, -8}, 1e-4f));
    EXPECT_LT(Quaternion::Angle(sub->GetTransform()->Rotation(), rig->GetTransform()->Rotation()), 0.01f);

    // Zeroing the offset sends the rig away from {1, 2, -8}. Two frames leave room for the rig to
    // move in one and a follower that kept copying to show it in the next.
    shaker->SetRestPositionOffset({0, 0, 0});
    h.Frames(2);
    EXPECT_TRUE(Vector3::Approximately(sub->GetTransform()->LocalPosition(), {1, 2, -8}, 1e-4f)) << "no following";
}
