/*
 * Drives the physics backend through raw handles and checks that a handle whose object or joint is
 * gone gets refused and logged, without reaching whatever now sits in its slot. Small helpers
 * build backend objects straight from descriptors, so a test decides the exact order of creation
 * and destruction. A parameterised test runs one backend operation per case on a stale handle; two
 * more cover a joint that outlives one of its bodies and a pooled object whose body is given up
 * and made again. Each test creates its Harness before it touches the backend, and clears the log
 * before an operation whose message could otherwise be confused with an earlier one.
 */
#include "PhysicsScene.h"

#include "platform/kit/ObjectPool.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace physicstest;

namespace {

PhysicsBackend& BackendOf() { return PhysicsWorld::Current()->Backend(); }

// Backend objects made directly, owned by a body component kept out of the world.
Rigidbody* Owner() {
    auto* go = GameObject::Create("Owner");
    // Deactivated before the Rigidbody goes on, so the component is at no moment both present and
    // active.
    go->SetActive(false);
    return go->AddComponent<Rigidbody>();
}

// No GameObject or collider stands behind this sphere, so its motion can be read back only through
// the backend, as with GetPose. Nothing here destroys the object either; the caller holds the
// handle.
ObjectHandle MakeBall(Vector3 at, Rigidbody* owner = nullptr) {
    ObjectDesc d;
    d.kind = BodyKind::Dynamic;
    d.rigidbody = owner;
    d.position = at;
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Sphere;
    s.radius = 0.25f;
    d.shapes.push_back(s);
    return BackendOf().CreateObject(d);
}

// Follows component to world to body slot to backend object. A body without a world or without a
// slot gives an empty handle, which is why callers assert on the result before comparing it.
ObjectHandle HandleOf(Rigidbody* rb) {
    PhysicsWorld* w = rb->World();
    BodySlot* s = w ? w->Body(rb->PhysicsId()) : nullptr;
    return s ? s->object : ObjectHandle{};
}

struct StaleUse {
    // Serves both as the test's name suffix and as the operation name expected in the log, so it
    // must match the backend's wording exactly and hold only characters GoogleTest accepts in
    // names.
    const char* name;
    std::function<void(PhysicsBackend&, ObjectHandle)> use;
    friend void PrintTo(const StaleUse& c, std::ostream* os) { *os << c.name; }
};

class StaleObjectHandle : public testing::TestWithParam<StaleUse> {};

// Every operation on an object that is gone is refused with an error naming it, never followed.
TEST_P(StaleObjectHandle, IsRefusedWithAnErrorNamingTheOperation) {
    Harness h;
    ObjectHandle ball = MakeBall({0, 5, 0});
    BackendOf().DestroyObject(ball);
    ObjectHandle reuse = MakeBall({0, 9, 0}); // may take the freed slot: the generation tells them apart
    // Drops messages from the setup, so that a match below can only come from the operation under
    // test.
    h.Log().Clear();
    GetParam().use(BackendOf(), ball);
    EXPECT_TRUE(h.Log().ContainsSubstring(std::string("Physics: ") + GetParam().name + " on a destroyed object"))
        << GetParam().name;
    Vector3 p;
    Quaternion q;
    BackendOf().GetPose(reuse, p, q);
    EXPECT_TRUE(Vector3::Approximately(p, {0, 9, 0})) << "the slot's new object is untouched";
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StaleObjectHandle,
    testing::Values(
        StaleUse{"DestroyObject", [](PhysicsBackend& b, ObjectHandle o) { b.DestroyObject(o); }},
        StaleUse{"SetPose", [](PhysicsBackend& b, ObjectHandle o) { b.SetPose(o, {1, 1, 1}, {}, PoseMode::Teleport); }},
        StaleUse{"GetPose", [](PhysicsBackend& b, ObjectHandle o) {
                     Vector3 p;
                     Quaternion q;
                     b.GetPose(o, p, q);
                     // A refused read must give zero, not the pose of the ball at (0, 9, 0) that
                     // may now occupy the slot.
                     EXPECT_EQ(p, Vector3::zero());
                 }},
        StaleUse{"LinearVelocity", [](PhysicsBackend& b, ObjectHandle o) { EXPECT_EQ(b.LinearVelocity(o), Vector3::zero()); }},
        StaleUse{"ApplyImpulse", [](PhysicsBackend& b, ObjectHandle o) { b.ApplyImpulse(o, {0, 100, 0}, {}); }},
        StaleUse{"SetKinematic", [](PhysicsBackend& b, ObjectHandle o) { b.SetKinematic(o, true); }},
        StaleUse{"RebuildObject", [](PhysicsBackend& b, ObjectHandle o) { b.RebuildObject(o, ObjectDesc{}); }},
        StaleUse{"CreateJoint", [](PhysicsBackend& b, ObjectHandle o) {
                     JointDesc d;
                     d.bodyA = o;
                     // The refusal has to show in the result as well: the returned joint handle
                     // tests false.
                     EXPECT_FALSE(b.CreateJoint(d));
                 }}),
    [](const testing::TestParamInfo<StaleUse>& i) { return std::string(i.param.name); });

TEST(PhysicsHandles, AJointWhoseBodyWentFirstStopsActingAndIsReported) {
    Harness h;
    Rigidbody* owner = Owner();
    ObjectHandle a = MakeBall({0, 5, 0}, owner);
    ObjectHandle b = MakeBall({0, 6, 0}, owner);
    JointDesc d;
    d.bodyA = a;
    d.bodyB = b;
    JointHandle joint = BackendOf().CreateJoint(d);
    ASSERT_TRUE(joint);

    BackendOf().DestroyObject(b);
    EXPECT_TRUE(h.Log().ContainsSubstring("still held it; the joint no longer acts"));
    h.RunFor(0.5); // the library must not step the joint against the freed body
    // Preset to ones so that the zero force checked below must have been written by JointLoad.
    Vector3 force{1, 1, 1}, torque{1, 1, 1};
    BackendOf().JointLoad(joint, force, torque);
    EXPECT_EQ(force, Vector3::zero());
    Vector3 p;
    Quaternion q;
    BackendOf().GetPose(a, p, q);
    // Half a second of free fall covers about 0.5 * 9.81 * 0.25 = 1.2 m, taking the ball from 5 to
    // about 3.8. A joint still holding it would keep it above the limit.
    EXPECT_LT(p.y, 4.5f) << "the body left alone falls freely";

    // Losing a body does not release the joint: its handle stays usable until this call, and only
    // afterwards does JointLoad report it as destroyed.
    BackendOf().DestroyJoint(joint);
    h.Log().Clear();
    BackendOf().JointLoad(joint, force, torque);
    EXPECT_TRUE(h.Log().ContainsSubstring("Physics: JointLoad on a destroyed joint"));
}

TEST(PhysicsHandles, APooledBodyReusedAfterReleaseGetsANewHandleAndTheOldOneIsRefused) {
    Harness h;
    auto* bullet = GameObject::Create("Bullet");
    bullet->AddComponent<SphereCollider>()->SetRadius(0.1f);
    bullet->AddComponent<Rigidbody>();
    bullet->SetActive(false);

    GameObject* first = ObjectPool::Spawn(bullet, {0, 5, 0}, Quaternion::identity());
    auto* rb = first->GetComponent<Rigidbody>();
    h.Frame(0.02);
    // Handle and id are copied before the despawn because rb is the same component after reuse and
    // will then report the new ones.
    ObjectHandle oldObject = HandleOf(rb);
    BodyId oldId = rb->PhysicsId();
    ASSERT_TRUE(oldObject);

    ObjectPool::Despawn(first);
    GameObject* again = ObjectPool::Spawn(bullet, {0, 8, 0}, Quaternion::identity());
    // Without this the later comparisons would prove little, as two different copies would have
    // different handles anyway.
    ASSERT_EQ(again, first) << "the same copy, reused";
    h.Frame(0.02);
    ObjectHandle newObject = HandleOf(rb);
    ASSERT_TRUE(newObject);
    EXPECT_FALSE(newObject == oldObject);
    EXPECT_FALSE(rb->PhysicsId() == oldId);

    h.Log().Clear();
    EXPECT_EQ(BackendOf().LinearVelocity(oldObject), Vector3::zero());
    EXPECT_TRUE(h.Log().ContainsSubstring("Physics: LinearVelocity on a destroyed object"));
    // The world's BodyId is checked separately from the backend handle: each layer has its own
    // lookup and its own message for a stale value.
    EXPECT_EQ(PhysicsWorld::Current()->Body(oldId), nullptr);
    EXPECT_TRUE(h.Log().ContainsSubstring("a body's handle outlived its place in the world"));

    h.RunFor(0.5);
    EXPECT_LT(rb->Velocity().y, -1.0f) << "the reused body falls through its new handle";
}

} // namespace
