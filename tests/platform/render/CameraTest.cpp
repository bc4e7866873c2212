// Screen ↔ world conversions of the camera (origin bottom left, z = depth along forward) and the
// choice of the main camera.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

class CameraMath : public ::testing::Test {
protected:
    // The screen size is static state that outlives a test, so it is fixed here, where the pixel
    // values expected below depend on it, and reset in TearDown.
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::Reset(); }
    Camera* Make(Vector3 position, Vector3 euler, float fov = 60) {
        auto* go = GameObject::Create("cam");
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetEulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->SetFieldOfView(fov);
        return c;
    }
    Harness h;
};

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST_F(CameraMath, WorldToScreenAndBackRoundTripsForPosesAndPoints) {
    struct Pose {
        Vector3 position, euler;
        float fov;
    };
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, 60},
        {{0, 12, -14}, {38, 0, 0}, 60},      // the game's usual downward view
        {{3, -2, 5}, {-20, 135, 10}, 45},
        {{0, 1, 0}, {0, 0, 0}, 100},
    };
    // Points in the camera's own space. Each z must be positive, because the depth tolerance below
    // is a multiple of it.
    const Vector3 offsets[] = {{0, 0, 5}, {1.5f, -2, 3}, {-4, 3, 20}, {0.2f, 0.1f, 0.5f}, {30, -10, 200}};
    for (auto& pose : poses) {
        Camera* cam = Make(pose.position, pose.euler, pose.fov);
        Transform* t = cam->GetTransform();
        for (Vector3 local : offsets) {
            // Going through the camera's transform makes local.z the expected depth whatever the
            // pose.
            Vector3 world = t->TransformPoint(local);
            Vector3 screen = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f * local.z) << "depth along forward";
            // The allowed error grows with depth: 0.0012 at z = 5, about 0.04 at z = 200.
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-4f * (1 + local.z), "round trip");
            // The pick ray through that pixel passes through the point.
            Ray ray = cam->ScreenPointToRay(screen);
            Vector3 toPoint = world - ray.origin;
            // Taking away the part of toPoint that lies along the ray leaves the perpendicular
            // offset, whose length is the distance from point to ray. This holds only for a
            // direction of unit length.
            Vector3 off = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
            EXPECT_LT(off.Magnitude(), 2e-4f * (1 + local.z)) << "ray misses the point";
            EXPECT_NEAR(Vector3::Dot(ray.origin - t->Position(), t->Forward()), cam->NearClipPlane(), 1e-4f)
                << "ray starts on the near plane";
        }
        // Removes the camera at once, since no frame runs between poses to carry out a deferred
        // destroy.
        DestroyImmediate(cam->GetGameObject());
    }
}

TEST_F(CameraMath, ScreenEdgesMatchTheFieldOfViewAndAspect) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0}, 60);
    float z = 10;
    // Half the 60 degree vertical field gives 10 * tan(30°), about 5.77 at this depth. The width
    // follows from the aspect: 5.77 * 540 / 960, about 3.25.
    float halfH = z * std::tan(30.0f * 3.14159265f / 180.0f);
    float halfW = halfH * 540.0f / 960.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 0, z}), {270, 480, z}, 1e-3f, "centre");
    ExpectNear(cam->WorldToScreenPoint({0, halfH, z}), {270, 960, z}, 1e-2f, "top edge, y up");
    ExpectNear(cam->WorldToScreenPoint({-halfW, -halfH, z}), {0, 0, z}, 1e-2f, "bottom left is the origin");
    ExpectNear(cam->WorldToScreenPoint({halfW, 0, z}), {540, 480, z}, 1e-2f, "right edge, +x right");
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0) << "behind the camera";
    // The size follows the screen.
    Screen::SetSize(1080, 1920);
    // The same world point still lies on the top edge, because the aspect is unchanged and only
    // the pixel count doubled.
    ExpectNear(cam->WorldToScreenPoint({0, halfH, z}), {540, 1920, z}, 2e-2f, "after a resize");
    ExpectNear(cam->WorldToViewportPoint({0, halfH, z}), {0.5f, 1, z}, 1e-5f, "viewport");
}

TEST(MainCamera, IsTheFirstEnabledCameraTaggedMainCamera) {
    Harness h;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* untagged = GameObject::Create("untagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* a = GameObject::Create("a");
    a->SetTag("MainCamera");
    auto* ca = a->AddComponent<Camera>();
    auto* b = GameObject::Create("b");
    b->SetTag("MainCamera");
    auto* cb = b->AddComponent<Camera>();
    // Both are tagged and enabled; the one created first wins.
    EXPECT_EQ(Camera::Main(), ca);
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), cb);
    // Switching off the whole object excludes its camera just as disabling the component does.
    b->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    ca->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), ca);
    // The camera on b still exists but its object is inactive, so it is not listed.
    EXPECT_EQ(Camera::AllCameras().size(), 2u); // untagged + a
    Destroy(a);
    // The destroyed camera has to be gone after a frame; b is still inactive, so no candidate
    // remains.
    h.Frame();
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)untagged;
}

} // namespace
