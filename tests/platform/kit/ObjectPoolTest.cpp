/*
 * Follows pooled copies of a template through spawn, despawn, reuse and destruction. Despawning
 * switches a copy off and puts it on the template's free list, from which the next spawn takes it
 * and gives it a new pose, a new parent and a body at rest. Objects that did not come from the
 * pool are destroyed when despawned.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/ObjectPool.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(ObjectPool, ReusesDespawnedCopiesAtTheNewPoseUnderTheNewParent) {
    Harness h;
    auto* bullet = GameObject::Create("Bullet");
    bullet->AddComponent<SphereCollider>()->SetRadius(0.1f);
    bullet->AddComponent<Rigidbody>();
    bullet->SetActive(false); // the template itself stays out of play
    auto* muzzle = GameObject::Create("Muzzle");
    muzzle->GetTransform()->SetPosition({0, 5, 0});

    GameObject* a = ObjectPool::Spawn(bullet, {1, 5, 0}, Quaternion::identity(), muzzle->GetTransform());
    ASSERT_NE(a, nullptr);
    // The template is inactive, so spawning has to switch the copy on.
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetTransform()->Parent(), muzzle->GetTransform());
    // The pose is in world space: relative to the muzzle at (0, 5, 0), the copy sits at (1, 0, 0).
    EXPECT_TRUE(Vector3::Approximately(a->GetTransform()->Position(), {1, 5, 0}));
    h.RunFor(0.5);
    // Half a second of free fall at earth gravity is about 1.2 units, from 5 to roughly 3.8.
    EXPECT_LT(a->GetTransform()->Position().y, 4.5f) << "it is simulated";

    ObjectPool::Despawn(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(ObjectPool::FreeCount(bullet), 1);
    GameObject* b = ObjectPool::Spawn(bullet, {-1, 8, 0}, Quaternion::Euler(0, 90, 0), nullptr);
    EXPECT_EQ(b, a) << "the same copy, reused";
    EXPECT_EQ(ObjectPool::FreeCount(bullet), 0);
    EXPECT_EQ(b->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(Vector3::Approximately(b->GetTransform()->Position(), {-1, 8, 0}));
    // The copy was falling when it was despawned; that speed must not carry over into its next
    // life.
    EXPECT_TRUE(Vector3::Approximately(b->GetComponent<Rigidbody>()->Velocity(), Vector3::zero()))
        << "starts from rest";

    // A copy destroyed instead of despawned is forgotten; the next spawn makes a new one.
    Destroy(b);
    // Lets the destruction take effect before the pool is asked again.
    h.Frame();
    GameObject* c = ObjectPool::Spawn(bullet, {0, 0, 0}, Quaternion::identity());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->GetComponent<Rigidbody>(), nullptr);
    ObjectPool::Despawn(c, 0.5f);
    h.RunFor(0.3);
    // After 0.3 s the delay of 0.5 s is still running; after 0.6 s it has passed.
    EXPECT_TRUE(c->ActiveSelf());
    h.RunFor(0.3);
    EXPECT_FALSE(c->ActiveSelf());
}

TEST(ObjectPool, DespawningWhatThePoolDidNotMakeDestroysIt) {
    Harness h;
    auto* stray = GameObject::Create("Stray");
    // The Ref turns false once the object is gone, which a raw pointer could not show.
    Ref<GameObject> ref(stray);
    ObjectPool::Despawn(stray);
    h.Frame();
    EXPECT_FALSE(ref);
}

} // namespace
