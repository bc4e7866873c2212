// The physical props' sample scenes, loaded headless and played on the virtual clock: each prop
// does what it is for without a level around it. Picks and drags go through the props' own
// finger interface, the way the game manager forwards a finger.
#include "Tessarine/Utils/AutoRotate.h"
#include "game/doll/RagdollController.h"
#include "game/props/Car.h"
#include "game/props/CustomForceBehavior.h"
#include "game/props/HangContainer.h"
#include "game/props/ItemController.h"
#include "game/props/LadderAction.h"
#include "game/props/PropHitSound.h"
#include "game/props/RopeController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RopeRenderer.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace platform;

namespace {

// GoogleTest builds a new fixture for each test, so each one has a harness of its own and loads
// its scene into it. Most checks follow the doll's pelvis as the measure of where the doll is.
class PropSample : public ::testing::Test {
protected:
    // The size is static state outside the fixture, so it is set before a scene opens and reset
    // afterwards. World-to-screen conversions then work with the same 540 by 960 screen in each
    // test.
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::Reset(); }

    // ASSERT_TRUE leaves the function it stands in with a plain return, so this helper has to
    // return void.
    void Open(const std::string& scene) { ASSERT_TRUE(h.LoadScene("Samples/" + scene)) << scene; }
    // Compares whole messages, so a longer line that merely contains the text is not counted.
    int Logged(const std::string& line) {
        int n = 0;
        for (auto& m : h.Log().Messages())
            n += m.message == line;
        return n;
    }
    // rfind with position 0 can match only at the start of the message, which makes it a prefix
    // test.
    int LoggedStartingWith(const std::string& prefix) {
        int n = 0;
        for (auto& m : h.Log().Messages())
            n += m.message.rfind(prefix, 0) == 0;
        return n;
    }
    // Null when the scene holds no doll, so callers that measure movement check it first or rely
    // on the scene having one.
    static Transform* Pelvis() {
        auto* doll = FindObjectOfType<RagdollController>();
        return doll ? doll->GetTransform()->Find("Pelvis") : nullptr;
    }
    // Drops the depth, since a finger has only x and y. The name does not clash with the Screen
    // class in SetUp, because lookup before :: ignores functions.
    static Vector3 Screen(Vector3 world) {
        Vector3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y, 0};
    }
    // Picks the prop at `part` and holds the finger at `finger` (world, same depth) for `seconds`.
    // The pick names the body's node, as a ray hit on a compound body does.
    void Drag(ItemController* prop, Transform* part, Vector3 finger, double seconds) {
        prop->OnSelect(prop->GetTransform(), Screen(part->Position()));
        // Steps of 1/60 s, so 0.3 s is about 18 drags. The drag is sent again before every frame
        // although the finger stays at one world point.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            prop->OnDrag(Screen(finger));
            h.Frame();
        }
        prop->OnRelease();
    }

    Harness h;
};

TEST_F(PropSample, TheCarShovesTheDollLoopsBackAndThePickedCarDrivesOff) {
    Open("PropsCar");
    Transform* pelvis = Pelvis();
    ASSERT_NE(pelvis, nullptr);
    h.Frame();
    const Vector3 start = pelvis->Position();
    float shoved = 0;
    for (int i = 0; i < 180; ++i) {
        h.Frame();
        // Keeps the peak, because the car goes back during these 180 frames and the last position
        // alone could miss the shove.
        shoved = std::max(shoved, pelvis->Position().x - start.x);
    }
    EXPECT_GT(shoved, 0.3f) << "the car pushes the doll along";
    EXPECT_EQ(Logged("greater"), 1) << "it passed its distance once in 3 s and went back";

    Car* waiting = nullptr;
    for (Car* car : FindObjectsOfType<Car>())
        if (car->GetGameObject()->Name() == "CarDraggable") waiting = car;
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->CanMove);
    Transform* body = waiting->GetTransform()->Find("Body");
    const float parked = body->Position().x;
    auto* prop = body->GetGameObject()->GetComponent<ItemController>();
    // Select and release with no drag between them: the tap alone has to start the car.
    prop->OnSelect(body, Screen(body->Position()));
    prop->OnRelease();
    h.RunFor(1.5);
    EXPECT_TRUE(waiting->CanMove);
    EXPECT_LT(body->Position().x, parked - 1.5f) << "picked once, it drives along its forward (-x)";
}

TEST_F(PropSample, TheBumperKicksTheFallingDoll) {
    Open("PropsBumper");
    PropHitSound* sound = nullptr;
    for (PropHitSound* s : FindObjectsOfType<PropHitSound>())
        if (s->GetGameObject()->Name() == "Bumper") sound = s;
    ASSERT_NE(sound, nullptr);
    ParticleSystem* stars =
        sound->GetTransform()->Find("Stars")->GetGameObject()->GetComponent<ParticleSystem>();
    // Watches all the doll's bodies, since the test does not fix which limb meets the bumper.
    std::vector<Rigidbody*> limbs;
    FindObjectOfType<RagdollController>()->GetGameObject()->GetComponentsInChildren<Rigidbody>(limbs);
    ASSERT_FALSE(limbs.empty());
    float fastest = 0;
    bool sparkled = false;
    for (int i = 0; i < 90; ++i) {
        h.Frame();
        for (Rigidbody* rb : limbs)
            fastest = std::max(fastest, rb->Velocity().Magnitude());
        // Latched, because the effect may have ended again before the loop does.
        sparkled = sparkled || stars->IsPlaying();
    }
    EXPECT_GE(sound->Played(), 1);
    EXPECT_TRUE(sparkled) << "its effect plays at the contact";
    // The fall alone reaches about 3 units/s; the push is 12.
    EXPECT_GT(fastest, 6.0f) << "a limb that touched it is thrown";
}

TEST_F(PropSample, TheGravityZoneLiftsTheDollTowardItsTarget) {
    Open("PropsGravityZone");
    Transform* pelvis = Pelvis();
    ASSERT_NE(pelvis, nullptr);
    h.Frame();
    const float start = pelvis->Position().y;
    float rise = 0;
    for (int i = 0; i < 120; ++i) {
        h.Frame();
        rise = std::max(rise, pelvis->Position().y - start);
    }
    EXPECT_GT(rise, 0.2f) << "pulled up against the pins that hold its pose";
    // The loop and the frame before it make 121 frames, so more than 100 lines means the zone
    // reports again and again, not once on entry.
    EXPECT_GT(Logged("WInzone 1"), 100);
}

TEST_F(PropSample, TheCrateBreaksLooseAndTheLadderDropsTheDollWhenPulledTooFar) {
    Open("PropsGiveWay");
    h.RunFor(0.5);
    auto* crate = FindObjectOfType<HangContainer>();
    ASSERT_NE(crate, nullptr);
    // A Ref turns false once its component is destroyed, so it can still be tested after the
    // break, where a raw pointer would dangle.
    Ref<ConfigurableJoint> joint(crate->GetComponent<ConfigurableJoint>());
    ASSERT_TRUE(joint);
    auto* crateProp = crate->GetComponent<ItemController>();
    Transform* box = crate->GetTransform()->Find("Crate");
    // Three units away: it swings toward the finger but holds.
    Drag(crateProp, box, box->Position() + Vector3(-3, 0, 0), 0.3);
    EXPECT_TRUE(joint);
    EXPECT_EQ(LoggedStartingWith("Break "), 0);
    // Lets the crate swing back, since the next target is measured from wherever the box is then.
    // An offset of 5 passes the limit of 4 that the offset of 3 stayed under.
    h.RunFor(1);
    Drag(crateProp, box, box->Position() + Vector3(-5, 0, 0), 0.3);
    h.Frame();
    EXPECT_FALSE(joint) << "pulled more than 4 away, the joint breaks";
    EXPECT_GT(LoggedStartingWith("Break "), 0);

    auto* ladder = FindObjectOfType<LadderAction>();
    ASSERT_NE(ladder, nullptr);
    auto* driver = FindObjectOfType<ActiveRagdoll>();
    Transform* pelvis = Pelvis();
    const float standing = pelvis->Position().y;
    EXPECT_GT(standing, 1.5f) << "the doll stands on the ladder";
    // Checked before the pull, so that the zero below can only come from dragging the ladder.
    EXPECT_FLOAT_EQ(driver->PinWeight(), 1);
    Transform* deck = ladder->GetTransform()->Find("Deck");
    // The offset (3, -1) is about 3.2 long, well past the ladder's limit of 1.
    Drag(ladder->GetComponent<ItemController>(), deck, deck->Position() + Vector3(3, -1, 0), 0.6);
    EXPECT_FLOAT_EQ(driver->PinWeight(), 0) << "pulled past 1, the doll's pins let go";
    h.RunFor(2);
    EXPECT_LT(pelvis->Position().y, standing - 0.5f) << "and it falls";
}

TEST_F(PropSample, TheRopeHoldsTheDollUntilSpaceSnapsItOnce) {
    Open("PropsRope");
    auto* rope = FindObjectOfType<RopeController>();
    auto* line = FindObjectOfType<RopeRenderer>();
    ASSERT_NE(rope, nullptr);
    ASSERT_NE(line, nullptr);
    h.RunFor(3);
    EXPECT_FALSE(rope->IsSplited()) << "its rest length stays below the limit under the doll";
    // More than two points means the rope is drawn through points between its ends.
    EXPECT_GT(line->PositionCount(), 2);
    Transform* pelvis = Pelvis();
    const float hanging = pelvis->Position().y;
    // The key is down for a single frame and the split is checked right after it, so the rope must
    // react within that frame.
    h.KeyDown(KeyCode::Space);
    h.Frame();
    h.KeyUp(KeyCode::Space);
    EXPECT_TRUE(rope->IsSplited());
    h.RunFor(2);
    // Two more seconds have run, so a count of one also shows that the snap does not repeat.
    EXPECT_EQ(Logged("Touch Destoy"), 1);
    EXPECT_EQ(line->PositionCount(), 0) << "the rope is gone";
    EXPECT_LT(pelvis->Position().y, hanging - 0.5f) << "the doll drops";
}

TEST_F(PropSample, DraggingTheDollFarFromTheHookStretchesTheRopeTillItSnaps) {
    Open("PropsRope");
    auto* rope = FindObjectOfType<RopeController>();
    auto* doll = FindObjectOfType<RagdollController>();
    h.RunFor(1);
    Transform* pelvis = Pelvis();
    doll->OnSelect(pelvis, Screen(pelvis->Position()));
    // Fixed once in world space, so the target does not run away as the doll follows it. The
    // offset (2, -5) is about 5.4 long.
    const Vector3 finger = pelvis->Position() + Vector3(2, -5, 0);
    bool snapped = false;
    // Gives the rope at most 180 frames and stops pulling in the frame it snaps.
    for (int i = 0; i < 180 && !snapped; ++i) {
        doll->OnDrag(Screen(finger));
        h.Frame();
        snapped = rope->IsSplited();
    }
    doll->OnRelease();
    EXPECT_TRUE(snapped) << "pulled toward a point more than 5 from the hook";
    h.RunFor(1);
    EXPECT_EQ(Logged("Touch Destoy"), 1);
}

TEST_F(PropSample, TheSpinnerTurnsInSteps) {
    Open("PropsSpinner");
    auto* spinner = FindObjectOfType<Tessarine::Utils::AutoRotate>();
    ASSERT_NE(spinner, nullptr);
    h.Frame();
    Quaternion before = spinner->GetTransform()->Rotation();
    h.RunFor(0.5);
    // The angle between two rotations has no sign, so this shows that the spinner turns but not
    // which way.
    EXPECT_GT(Quaternion::Angle(before, spinner->GetTransform()->Rotation()), 1.0f);
}

} // namespace
