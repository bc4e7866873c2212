/*
 * Runs small physics scenes and checks which contact and trigger callbacks reach which object, and
 * how often. In most of them ContactLog components record each callback as text, its kind and then
 * the other object's name, and the test advances the Harness before comparing or counting the
 * entries. The logs are attached before any frame runs, so the first Enter is caught too. The last
 * scene uses a component that destroys objects from inside the callback instead.
 */
#include "PhysicsScene.h"

#include "platform/core/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform;
using namespace physicstest;

namespace {

TEST(ContactEvents, EnterOnceOnBothSidesWhileRestingThenExitOnceWhenLifted) {
    Harness h;
    auto* ground = Ground();
    // The centre at 1.5 less the radius of 0.5 leaves the 1 m of fall on which the impact speed
    // below is based.
    auto* ball = Ball("ball", {0, 1.5f, 0}, 0.5f, true);
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    // Falls 1 m and then rests for seconds: resting contacts must not flicker.
    h.RunFor(4);
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"Enter:Ground"}));
    EXPECT_EQ(groundLog->events, (std::vector<std::string>{"Enter:ball"}));
    const Collision& hit = ballLog->lastEnter;
    // The collision carries the other side's body, which is null for the static ground, so a
    // handler has to check it before use.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GT(hit.ContactCount(), 0);
    EXPECT_GT(hit.GetContact(0).normal.y, 0.99f) << "points from the ground toward the ball";
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.03f);
    // Impact speed after 1 m of fall is about sqrt(2 g) = 4.4 m/s.
    EXPECT_NEAR(hit.relativeVelocity.Magnitude(), 4.43f, 0.3f);
    // Each receiver gets the normal pointing toward itself, so the ground's copy is the ball's
    // with the sign turned.
    EXPECT_LT(groundLog->lastEnter.GetContact(0).normal.y, -0.99f);
    EXPECT_EQ(groundLog->lastEnter.rigidbody, ball->GetComponent<Rigidbody>());

    // This lifts the ball well clear of the ground. Three frames are 0.06 s, in which it falls
    // only a few centimetres, so no second Enter can follow the Exit.
    ball->GetComponent<Rigidbody>()->SetPosition({0, 5, 0});
    h.Frames(3, 0.02);
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"Enter:Ground", "Exit:Ground"}));
    EXPECT_EQ(groundLog->events, (std::vector<std::string>{"Enter:ball", "Exit:ball"}));
}

TEST(ContactEvents, StayEveryStepWhileAwakeButNotAsleep) {
    Harness h;
    Ground();
    auto* ball = Ball("ball", {0, 0.5f, 0}, 0.5f, true);
    auto* log = ball->AddComponent<ContactLog>();
    log->logStay = true;
    h.Frames(10, 0.02);
    // Ten steps are run; asking for 8 leaves room for the step in which the contact is first made
    // and one more.
    EXPECT_GE(log->Count("Stay:Ground"), 8);
    h.RunFor(4); // Bullet puts a still body to sleep after 2 s
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    // From here the log holds only what happens during sleep. Stay must fall silent, yet the
    // sleeping pair must not be taken for a separated one, so Exit is counted as well.
    log->events.clear();
    h.Frames(10, 0.02);
    EXPECT_EQ(log->Count("Stay:Ground"), 0);
    EXPECT_EQ(log->Count("Exit:Ground"), 0);
}

TEST(ContactEvents, TriggersReportEnterAndExitOnceIncludingKinematicVisitors) {
    Harness h;
    auto* zone = Box("zone", {0, 0, 0}, {4, 1, 4}, false);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = Ball("ball", {0, 3, 0}, 0.25f, true);
    auto* ballLog = ball->AddComponent<ContactLog>();
    // A kinematic block slides through the static trigger: static/kinematic pairs still meet triggers.
    auto* block = Box("block", {-5, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    block->GetComponent<Rigidbody>()->SetKinematic(true);
    auto* blockLog = block->AddComponent<ContactLog>();
    // The block goes from x = -5 to 5 in steps of 0.1 and overlaps the zone between about -2.25
    // and 2.25, so it both enters and leaves within the loop. The ball crosses y = 0 after about
    // 0.78 s, when the block is still near x = -1.1, so the two never touch and their logs hold
    // trigger entries only.
    for (int i = 1; i <= 100; ++i) {
        block->GetComponent<Rigidbody>()->MovePosition({-5 + 0.1f * static_cast<float>(i), 0, 0});
        h.Frame(0.02);
    }
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter:zone", "TriggerExit:zone"}));
    EXPECT_EQ(blockLog->events, (std::vector<std::string>{"TriggerEnter:zone", "TriggerExit:zone"}));
    EXPECT_EQ(zoneLog->Count("TriggerEnter:ball"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:ball"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:block"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:block"), 1);
    EXPECT_LT(ball->GetTransform()->Position().y, -2) << "a trigger does not stop the ball";
}

TEST(ContactEvents, ChildCollidersReportToTheirObjectAndToTheBodysObject) {
    Harness h;
    Ground();
    auto* root = GameObject::Create("crate");
    root->GetTransform()->SetPosition({0, 2, 0});
    root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<ContactLog>();
    // The root has a Rigidbody but no collider of its own, so its Enter can only come through this
    // child's box. The underside starts at 1.5 - 0.1 = 1.4 m and lands after about 0.53 s, well
    // inside the 2 s run.
    auto* foot = Box("foot", {0, 1.5f, 0}, {1, 0.2f, 1}, false);
    foot->GetTransform()->SetParent(root->GetTransform(), true);
    auto* footLog = foot->AddComponent<ContactLog>();
    h.RunFor(2);
    EXPECT_EQ(rootLog->events, (std::vector<std::string>{"Enter:Ground"}));
    EXPECT_EQ(footLog->events, (std::vector<std::string>{"Enter:Ground"}));
}

TEST(ContactEvents, KinematicOnStaticAndIgnoredLayersMakeNoContacts) {
    Harness h;
    auto* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    // With its centre at 0.25 and a height of 0.5 the slab sits exactly on the ground, so the
    // empty log is not due to a gap.
    auto* slab = Box("slab", {0, 0.25f, 0}, {1, 0.5f, 1}, true);
    slab->GetComponent<Rigidbody>()->SetKinematic(true);
    auto* ghost = Ball("ghost", {3, 1, 0}, 0.5f, true);
    ghost->SetLayer(LayerMask::Doll);
    Physics::IgnoreLayerCollision(LayerMask::Doll, LayerMask::Default);
    // Asked with the layers swapped, since the rule must hold in both directions.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::Default, LayerMask::Doll));
    h.RunFor(1);
    EXPECT_TRUE(groundLog->events.empty());
    EXPECT_LT(ghost->GetTransform()->Position().y, -1) << "falls through the ground";
}

TEST(ContactEvents, TheSideLeftBehindHearsExitWhenTheOtherIsDestroyed) {
    Harness h;
    auto* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* ball = Ball("ball", {0, 0.5f, 0}, 0.5f, true);
    h.Frames(5, 0.02);
    ASSERT_EQ(groundLog->events, (std::vector<std::string>{"Enter:ball"}));
    Destroy(ball);
    h.Frames(3, 0.02);
    // The Exit still comes, to balance the Enter, but the ball can no longer be named by then;
    // handlers have to cope with an other side that is gone.
    EXPECT_EQ(groundLog->events, (std::vector<std::string>{"Enter:ball", "Exit:(gone)"}));
}

TEST(ContactEvents, CallbacksMayDestroyAndDeactivateObjectsSafely) {
    // Switches off the other object and destroys its own while contacts are still being handed
    // out, so later pairs of the same step may involve objects already changed.
    struct Breaker : Component {
        void OnCollisionEnter(const Collision& c) override {
            c.gameObject->SetActive(false);
            Destroy(GetGameObject());
        }
    };
    Harness h;
    Ref<GameObject> ground(Ground());
    // A Ref tests false once its object is destroyed, which the checks below rely on; a raw
    // pointer would dangle.
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < 5; ++i) {
        // The spacing of 0.6 is twice the radius, so neighbours touch from the start, while the
        // ground is still 0.3 m below them.
        auto* b = Ball("ball", {static_cast<float>(i) * 0.6f, 0.6f, 0}, 0.3f, true);
        b->AddComponent<Breaker>();
        balls.emplace_back(b);
    }
    h.Frames(30, 0.02);
    // The sanitizer build is what catches a pair used after its object went; here, the callbacks
    // ran: the touching balls switch each other off and destroy themselves before any reaches the
    // ground.
    EXPECT_TRUE(ground);
    for (const Ref<GameObject>& b : balls) EXPECT_TRUE(!b || !b->ActiveSelf()) << "a ball left untouched";
    EXPECT_TRUE(std::any_of(balls.begin(), balls.end(), [](const Ref<GameObject>& b) { return !b; }))
        << "no ball destroyed itself inside its own contact callback";
}

} // namespace
