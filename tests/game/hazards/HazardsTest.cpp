// The hazards' own rules with time stepped by hand: the wall's brick order and places, the
// cannon's one shot, the gas drum's repeated blasts, the gun's game-time rhythm, the saw's
// turning, the microwave's time line and the switch's effect. Real templates where it matters.
#include "game/support/ItemControllerWorld.h"

#include "game/common/Const.h"
#include "game/doll/RagdollController.h"
#include "game/hazards/CannonFire.h"
#include "game/hazards/CreateWall.h"
#include "game/hazards/GasDrumAction.h"
#include "game/hazards/GunFire.h"
#include "game/hazards/MicrowaveBehavior.h"
#include "game/hazards/SawAction.h"
#include "game/hazards/SwitchAction.h"
#include "game/props/ItemController.h"
#include "game/props/PointClamp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;
using gameplaytest::SetField;

namespace {

// Fixture for tests that build their own small world. They mostly call the trigger handlers by
// hand with colliders from Entry, so the result does not depend on when physics reports a contact,
// and they play frames where a hazard needs time.
class HazardWorld : public ::testing::Test {
protected:
    void SetUp() override { Resources::UnloadUnusedAssets(); }
    void TearDown() override { Resources::UnloadUnusedAssets(); }

    int Logged(const std::string& line) {
        int n = 0;
        for (auto& m : h.Log().Messages())
            n += m.message == line;
        return n;
    }
    int LoggedPrefix(const std::string& prefix) {
        int n = 0;
        for (auto& m : h.Log().Messages())
            n += m.message.rfind(prefix, 0) == 0;
        return n;
    }
    // A collider to hand to trigger handlers, tagged "Obstacle" or not.
    Collider* Entry(const std::string& name, bool obstacle, Vector3 at = {}) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        if (obstacle) {
            go->SetTag(Const::LayerObstacle);
            go->SetLayer(LayerMask::Obstacle);
        }
        return go->AddComponent<BoxCollider>();
    }
    // A free body on the obstacle layer, out of gravity.
    Rigidbody* Probe(Vector3 at) {
        GameObject* go = GameObject::Create("Probe");
        go->SetLayer(LayerMask::Obstacle);
        go->GetTransform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    }
    RagdollController* Doll(Vector3 at) {
        GameObject* proto = Resources::Load("Doll/DogDoll");
        EXPECT_NE(proto, nullptr);
        if (!proto) return nullptr;
        auto* doll = Instantiate(proto, at, Quaternion::identity())->GetComponent<RagdollController>();
        SetField(doll, "_isSetPosition", false);
        return doll;
    }
    // No frame is played here: the fields must be set before the wall's first frame, in which it
    // starts and lays its first brick. The caller plays the frames, one for each brick.
    CreateWall* Wall(int rows, int cols, float offset, Vector3 at = {}) {
        GameObject* go = GameObject::Create("Wall");
        go->GetTransform()->SetPosition(at);
        auto* wall = go->AddComponent<CreateWall>();
        SetField(wall, "_brickPrefabs", Ref<GameObject>(Resources::Load("Props/Pieces/Brick")));
        SetField(wall, "_row", rows);
        SetField(wall, "_col", cols);
        SetField(wall, "_offset", offset);
        return wall;
    }

    Harness h;
};

TEST_F(HazardWorld, WallBuildsOneBrickPerFrameAtWorldPlacesRowByRow) {
    // The wall object stands away from the origin: bricks do not follow it.
    CreateWall* wall = Wall(3, 2, 0.5f, {4, 2, 3});
    // x is the column plus the row's shift, 0.5 in the odd row and 0 in the even ones, and y grows
    // by 0.5 per row. The fourth brick is column 1 of row 1, so it lies at x 1 + 0.5 = 1.5 and y
    // 0.5.
    const Vector3 expected[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}, {0, 1, 0}, {1, 1, 0}};
    h.Frame(); // starts, first brick
    // The frame at the end of each pass lays the brick that the next pass checks, so n frames have
    // been played at the top of pass n. The last pass plays a seventh, which must add nothing.
    for (size_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(wall->_brickObjs.size(), n) << "one brick per frame";
        Rigidbody* rb = wall->_brickObjs[n - 1].Get();
        ASSERT_NE(rb, nullptr);
        Transform* brick = rb->GetTransform();
        EXPECT_EQ(brick->Parent(), wall->GetTransform());
        EXPECT_NEAR(Vector3::Distance(brick->Position(), expected[n - 1]), 0, 1e-4f)
            << brick->Position().ToString();
        EXPECT_TRUE(rb->IsKinematic()) << "a loose brick would bring the wall down while it is built";
        h.Frame();
    }
    h.Frames(3);
    EXPECT_EQ(wall->_brickObjs.size(), 6u);
    EXPECT_TRUE(wall->IsBuilt());
    EXPECT_EQ(Logged("xPosition 1.5 yPosition 0.5"), 1);
    EXPECT_EQ(Logged("_col 1 _row 1 rowOffset0.5 "), 1);
    EXPECT_EQ(Logged("_col 0 _row 0 rowOffset0 "), 1);
}

TEST_F(HazardWorld, WallWithoutRowsOrColumnsBuildsNothing) {
    struct Case {
        int rows, cols;
    } cases[] = {{0, 2}, {3, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
        CreateWall* wall = Wall(c.rows, c.cols, 0.5f);
        h.Frames(3);
        EXPECT_TRUE(wall->_brickObjs.empty());
        EXPECT_EQ(wall->GetTransform()->ChildCount(), 0);
        // An empty wall still counts as built; otherwise anything that waits for IsBuilt would
        // wait forever.
        EXPECT_TRUE(wall->IsBuilt());
    }
}

TEST_F(HazardWorld, CannonStaysArmedForUntaggedCollidersAndFiresOnceAtTheDoll) {
    CreateWall* wall = Wall(2, 2, 0.5f, {});
    GameObject* proto = Resources::Load("Props/Cannon");
    ASSERT_NE(proto, nullptr);
    GameObject* go = Instantiate(proto, Vector3{-6, 0.2f, 0}, Quaternion::identity());
    auto* cannon = go->GetComponent<CannonFire>();
    GameObject* target = GameObject::Create("DollPoint");
    target->GetTransform()->SetPosition({6, 3, 2});
    SetField(cannon, "_dollTransform", Ref<Transform>(target->GetTransform()));
    SetField(cannon, "_wall", Ref<CreateWall>(wall));
    // At one brick per frame the 2 x 2 wall needs four frames, and six leave two spare. The bricks
    // must be in place before the triggers, since the loops below check each one.
    h.Frames(6); // the wall is complete
    ASSERT_EQ(wall->_brickObjs.size(), 4u);

    // An untagged collider is logged but leaves the cannon armed: there is no ball yet and the
    // bricks are still held.
    cannon->OnTriggerEnter(Entry("Stick", false));
    EXPECT_EQ(Logged("Cannon Fire Trigger"), 1);
    EXPECT_FALSE(cannon->IsFired());
    EXPECT_EQ(cannon->Ball(), nullptr);
    for (auto& brick : wall->_brickObjs)
        EXPECT_TRUE(brick->IsKinematic());

    cannon->OnTriggerEnter(Entry("Crate", true, {-8, 0, 0}));
    EXPECT_TRUE(cannon->IsFired());
    EXPECT_EQ(Logged("Fire Canon"), 1);
    for (auto& brick : wall->_brickObjs)
        EXPECT_FALSE(brick->IsKinematic()) << "the wall is loose";
    GameObject* ball = cannon->Ball();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->GetTransform()->IsChildOf(go->GetTransform()))
        << "the doll must find the cannon above the ball";
    // Read before the next frame, because the ball moves in it. The aim runs from the ball's own
    // starting point, not from the cannon's.
    const Vector3 from = ball->GetTransform()->Position();
    const Vector3 aim = (target->GetTransform()->Position() - from).Normalized();
    auto* rb = ball->GetComponentInChildren<Rigidbody>();
    h.Frame(0.02); // one physics step
    const Vector3 v = rb->Velocity();
    // The push acts as an impulse of 800, so the speed gained is 800 divided by the mass. A ball
    // of mass 10 would leave at 80, and the 5% margin would accept 76 to 84.
    const float expectedSpeed = 800 / rb->Mass();
    EXPECT_NEAR(Vector3::Dot(v, aim), expectedSpeed, expectedSpeed * 0.05f) << v.ToString();
    // Taking out the part along the aim leaves the sideways speed. Earth gravity adds about 9.8 *
    // 0.02 = 0.2 in one step, so the limit of 0.5 has room for it but little for a wrong aim.
    EXPECT_LT((v - aim * Vector3::Dot(v, aim)).Magnitude(), 0.5f) << "only gravity bends it";

    cannon->OnTriggerEnter(Entry("Crate2", true));
    EXPECT_EQ(Logged("Cannon Fire Trigger"), 2) << "a fired cannon does not even log";
    EXPECT_EQ(Logged("Fire Canon"), 1);
    EXPECT_EQ(cannon->Ball(), ball);
}

// The drum's blast at `hits` particle hits within one frame: bodies pushed and, with a doll in
// reach, one direct kill per hit.
struct DrumOutcome {
    float probeSpeed = 0;
    int kills = 0;
    int blasts = 0;
    bool foundDoll = false;
};

// Each run in a world of its own.
DrumOutcome BlowDrum(int hits, bool withDoll) {
    DrumOutcome out;
    Harness h;
    auto count = [&](const std::string& prefix, bool whole) {
        int n = 0;
        for (auto& m : h.Log().Messages())
            n += whole ? m.message == prefix : m.message.rfind(prefix, 0) == 0;
        return n;
    };
    GameObject* proto = Resources::Load("Props/GasDrum");
    EXPECT_NE(proto, nullptr);
    if (!proto) return out;
    GameObject* drum = Instantiate(proto, Vector3{0, 0, 0}, Quaternion::identity());
    // Without gravity the drum does not fall before it blows, so its distance to the probe is the
    // same in each run and the speeds can be compared.
    drum->GetComponent<Rigidbody>()->SetUseGravity(false);
    if (withDoll) {
        auto* doll = Instantiate(Resources::Load("Doll/DogDoll"), Vector3{30, 0, 0}, Quaternion::identity())
                         ->GetComponent<RagdollController>();
        SetField(doll, "_isSetPosition", false);
    }
    GameObject* probeObject = GameObject::Create("Probe");
    probeObject->SetLayer(LayerMask::Obstacle);
    probeObject->GetTransform()->SetPosition({0, 0, 40});
    probeObject->AddComponent<BoxCollider>();
    auto* probe = probeObject->AddComponent<Rigidbody>();
    probe->SetUseGravity(false);
    // One frame lets the objects start. The log is cleared after it so that the counts hold only
    // what the hits cause.
    h.Frame(0.02);
    h.Log().Clear();
    auto* action = drum->GetComponent<GasDrumAction>();
    // The hits are direct calls with no frame in between, so their pushes add up in the single
    // physics step played below. The null argument means the blast cannot depend on which object
    // hit the drum.
    for (int i = 0; i < hits; ++i)
        action->OnParticleCollision(nullptr);
    out.blasts = count("HandleDestroyExplosive", false);
    out.foundDoll = action->Doll() != nullptr;
    h.Frame(0.02);
    out.probeSpeed = probe->Velocity().Magnitude();
    out.kills = count("Explosion Destroy", true);
    return out;
}

TEST_F(HazardWorld, GasDrumExplodesOnEveryHitAndWithoutADollStillPushes) {
    const DrumOutcome once = BlowDrum(1, true);
    EXPECT_TRUE(once.foundDoll);
    EXPECT_EQ(once.blasts, 1);
    EXPECT_EQ(once.kills, 1);
    EXPECT_GT(once.probeSpeed, 10.0f);

    const DrumOutcome two = BlowDrum(2, true);
    EXPECT_EQ(two.blasts, 2) << "no fired flag";
    EXPECT_EQ(two.kills, 2);
    // The margin is a tenth of one push: if one hit gives 20, two must give 38 to 42. A second hit
    // that pushed nothing would leave 20 and fail.
    EXPECT_NEAR(two.probeSpeed, 2 * once.probeSpeed, 0.1f * once.probeSpeed) << "two pushes";

    const DrumOutcome lonely = BlowDrum(1, false);
    EXPECT_FALSE(lonely.foundDoll);
    EXPECT_EQ(lonely.blasts, 1);
    EXPECT_EQ(lonely.kills, 0);
    EXPECT_NEAR(lonely.probeSpeed, once.probeSpeed, 0.05f * once.probeSpeed);
}

TEST_F(HazardWorld, GunShootsOnItsFirstFrameThenEveryIntervalOfGameTime) {
    // A new shot needs more than 0.5 s of game time since the last one. At 1/60 s a frame that is
    // 30 frames: after the shot on frame 1, frame 31 lands on the limit and waits, frame 32
    // shoots, and the third shot comes on frame 63. At time scale 0.2 a frame is 1/300 s, so the
    // second shot comes on frame 152: one shot by frame 63, two by frame 155.
    struct Case {
        float timeScale;
        int frames; // of 1/60 s real time
        int shots;
        int framesBefore = 0; // played before the gun comes
    } cases[] = {{1, 1, 1},
                 {1, 31, 1},
                 {1, 32, 2},
                 {1, 62, 2},
                 {1, 63, 3},
                 {0.2f, 63, 1},
                 {0.2f, 155, 2},
                 // Coming later in the run changes nothing: a frame that lands on the shot's time
                 // is not after it, however long the game has run.
                 {1, 31, 1, 34},
                 {1, 31, 1, 48},
                 {1, 31, 1, 97},
                 {1, 32, 2, 34},
                 {1, 63, 3, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeScale) + " x " + std::to_string(c.frames) + " after " +
                     std::to_string(c.framesBefore));
        Harness local;
        local.Frames(c.framesBefore, 1.0 / 60);
        Time::SetTimeScale(c.timeScale);
        GameObject* proto = Resources::Load("Props/Gun");
        ASSERT_NE(proto, nullptr);
        GameObject* gun = Instantiate(proto, Vector3{0, 50, 0}, Quaternion::identity());
        Transform* muzzle = gun->GetTransform()->Find("Muzzle");
        ASSERT_NE(muzzle, nullptr);
        std::vector<double> shots; // game time of each
        int seen = 0;
        for (int f = 0; f < c.frames; ++f) {
            local.Frame();
            // A shot shows as growth in the muzzle's child count. The count is stored again after
            // each frame, even when it falls, so a child that goes away does not hide a shot in a
            // later frame.
            if (muzzle->ChildCount() > seen) shots.push_back(Time::TimeAsDouble());
            seen = muzzle->ChildCount();
        }
        EXPECT_EQ(static_cast<int>(shots.size()), c.shots);
        for (size_t i = 1; i < shots.size(); ++i) {
            EXPECT_GT(shots[i] - shots[i - 1], 0.5 + 1e-6);
            // At full speed the gap is 31 frames, 31/60 = 0.5167 s, which sits right on this
            // limit, so the extra 1e-6 is needed to take up rounding.
            EXPECT_LE(shots[i] - shots[i - 1], 0.5 + 1.0 / 60 + 1e-6) << "the first frame after the interval";
        }
    }
}

TEST_F(HazardWorld, SawTurnsWithinOneUnitOfAnEndAndPrefersA) {
    // At 0 between -0.7 and 0.7 the blade is within one unit of both ends, and A wins. At -1.6 it
    // is 0.4 from A and turns to B; at 1.6 it is 0.4 from B and heads for A. At 0 between -2 and 2
    // it is near neither end and heads for A from the start.
    struct Case {
        float blade, a, b;
        bool headsForA;
    } cases[] = {{0, -0.7f, 0.7f, true}, {-1.6f, -2, 2, false}, {1.6f, -2, 2, true}, {0, -2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blade);
        GameObject* a = GameObject::Create("A");
        a->GetTransform()->SetPosition({c.a, 1, 0});
        GameObject* b = GameObject::Create("B");
        b->GetTransform()->SetPosition({c.b, 1, 0});
        GameObject* blade = GameObject::Create("Blade");
        blade->GetTransform()->SetPosition({c.blade, 1, 0});
        auto* saw = blade->AddComponent<SawAction>();
        SetField(saw, "_transformA", Ref<Transform>(a->GetTransform()));
        SetField(saw, "_transformB", Ref<Transform>(b->GetTransform()));
        SetField(saw, "_sawBlade", Ref<Transform>(blade->GetTransform()));
        SetField(saw, "_rotateTarget", Ref<Transform>(blade->GetTransform()));
        SetField(saw, "_speedMove", 0.6f);
        SetField(saw, "_speedRotate", 90.0f);
        h.Frame(0.1);
        EXPECT_EQ(saw->IsMoveA(), c.headsForA);
        const float x = blade->GetTransform()->Position().x;
        // 0.6 units per second for 0.1 s is 0.06, and 90 degrees per second gives the 9 degrees
        // below. The blade at -1.6 must stand at -1.54, so the turn and the first move away happen
        // in the same frame.
        EXPECT_NEAR(x, c.blade + (c.headsForA ? -0.06f : 0.06f), 1e-4f);
        EXPECT_NEAR(blade->GetTransform()->LocalEulerAngles().y, 9, 0.01f);
        Destroy(a);
        Destroy(b);
        Destroy(blade);
        h.Frame(0.0);
    }
}

TEST_F(HazardWorld, MicrowaveTakesOnlyTheDollOnceLetsGoOfItAndFollowsItsTimeLine) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->GetTransform()->SetPosition({0, 1, -10});
    GameObject* proto = Resources::Load("Props/Microwave");
    ASSERT_NE(proto, nullptr);
    GameObject* go = Instantiate(proto, Vector3{0, 100, 0}, Quaternion::identity()); // out of everyone's way
    auto* oven = go->GetComponent<MicrowaveBehavior>();
    RagdollController* doll = Doll({20, 0, 0});
    SetField(oven, "_dogDoll", Ref<Transform>(doll->GetTransform()));
    SetField(oven, "_dogDollController", Ref<RagdollController>(doll));
    Transform* door = go->GetTransform()->Find("Door");
    ASSERT_NE(door, nullptr);
    h.Frame();

    // A held doll: the finger made its pulled body heavy.
    Rigidbody* held =
        doll->GetComponentInChildren<PointClamp>()->GetGameObject()->GetComponentInChildren<Rigidbody>();
    const float ownMass = held->Mass();
    doll->OnSelect(doll->GetTransform(), {});
    // Checked first, because the later test of the mass would prove nothing if selecting the doll
    // had not made the body heavy.
    ASSERT_FLOAT_EQ(held->Mass(), ObjectControllerBase::HELD_MASS);

    oven->OnTriggerEnter(Entry("Crate", true));
    EXPECT_FALSE(oven->IsTrigger()) << "only the doll's layer counts";
    Collider* limb = doll->CollidersPart().front().Get();
    oven->OnTriggerEnter(limb);
    EXPECT_TRUE(oven->IsTrigger());
    EXPECT_FLOAT_EQ(held->Mass(), ownMass) << "the drag was released";
    EXPECT_EQ(doll->GetTransform()->Parent(), go->GetTransform());
    // The same limb enters again, as can happen with a doll of several colliders. It must not
    // start a second round, which the single burn line at the end confirms.
    oven->OnTriggerEnter(limb);

    // The door shuts in about half a second: 45 degrees at 0.25 s, 0 at 0.55 s. The kill falls
    // between 0.95 and 1.1 s, and the door stands at 90 degrees again by 3.1 s. Once true, burning
    // stays true, because the test looks for a line in the log.
    struct Step {
        double at;   // seconds since the doll went in
        float doorZ; // door's local z angle, degrees
        bool burning;
    } steps[] = {{0.25, 45, false}, {0.55, 0, false}, {0.95, 0, false},
                 {1.1, 0, true},    {2.4, 0, true},   {3.1, 90, true}};
    double elapsed = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        h.RunFor(s.at - elapsed);
        elapsed = s.at;
        float z = door->LocalEulerAngles().z;
        // Brings a reading just below a full turn back next to zero: a door that reads 358 becomes
        // -2, which is within the 4 degree margin of shut.
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, s.doorZ, 4.0f);
        EXPECT_EQ(Logged("Burn Destroy") > 0, s.burning);
    }
    EXPECT_EQ(Logged("Burn Destroy"), 1) << "the oven works once";
}

TEST_F(HazardWorld, SwitchPlaysItsEffectOnceAndReleasesItsBodyOnEveryObstacle) {
    GameObject* proto = Resources::Load("Props/Switch");
    ASSERT_NE(proto, nullptr);
    GameObject* go = Instantiate(proto, Vector3{0, 100, 0}, Quaternion::identity());
    auto* sw = go->GetComponent<SwitchAction>();
    Rigidbody* weight = go->GetTransform()->Find("Weight")->GetGameObject()->GetComponent<Rigidbody>();
    ParticleSystem* fx = go->GetTransform()->Find("Sparks")->GetGameObject()->GetComponent<ParticleSystem>();
    h.Frame();
    ASSERT_TRUE(weight->IsKinematic());

    sw->OnTriggerEnter(Entry("Stick", false));
    EXPECT_TRUE(weight->IsKinematic());
    EXPECT_FALSE(sw->IsActivated());
    // Each pass first holds the weight again and stops the effect, so what is seen after the
    // trigger comes from this entry alone.
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        weight->SetKinematic(true); // held again, as a level might
        fx->Stop(true, true);
        sw->OnTriggerEnter(Entry("Crate", true));
        EXPECT_FALSE(weight->IsKinematic()) << "released on every entry";
        EXPECT_TRUE(sw->IsActivated());
        EXPECT_EQ(fx->IsPlaying(), entry == 0) << "the effect plays the first time only";
    }
    // One line for the untagged stick and one for each of the three crates, so the switch logs an
    // entry whether or not it acts on it.
    EXPECT_EQ(Logged("Sphere"), 4);
}

// A lit torch pushed tip first against a pane: its flames start inside the torch's own wrap, so
// they stop at the pane instead of starting inside it and passing through to the gas drum behind.
// The same drum with no pane in between is lit.
TEST_F(HazardWorld, TorchFlamesStopAtAPaneTheTipIsPressedAgainst) {
    auto litThroughPane = [&](bool pane) {
        Resources::UnloadUnusedAssets();
        Harness world;
        // Turned by -90 degrees about z, the torch's up axis points along +x, where the pane and
        // the drum stand. Being kinematic, it stays there.
        GameObject* torch =
            Instantiate(Resources::Load("Props/Torch"), Vector3{0, 0, 0}, Quaternion::Euler(0, 0, -90));
        torch->GetComponent<Rigidbody>()->SetKinematic(true);
        if (pane) {
            GameObject* glass = GameObject::Create("Pane");
            // Centred at 0.485 and 0.12 thick, the pane spans x from 0.425 to 0.545, in front of
            // the drum at 0.9. It is 2 units high and deep so that the flames do not go round it.
            glass->GetTransform()->SetPosition({0.485f, 0, 0});
            glass->GetTransform()->SetLocalScale({0.12f, 2, 2});
            glass->AddComponent<BoxCollider>();
        }
        GameObject* drum =
            Instantiate(Resources::Load("Props/GasDrum"), Vector3{0.9f, -0.42f, 0}, Quaternion::identity());
        auto* body = drum->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetKinematic(true);
        for (int frame = 0; frame < 60; ++frame)
            world.Frame(0.02);
        int blasts = 0;
        for (auto& m : world.Log().Messages())
            blasts += m.message.rfind("HandleDestroyExplosive", 0) == 0;
        return blasts > 0;
    };
    // The open run is the control: without it, the check with the pane would also pass if the
    // torch were unlit or the drum out of its reach.
    EXPECT_TRUE(litThroughPane(false)) << "the flame reaches the drum in the open";
    EXPECT_FALSE(litThroughPane(true)) << "the flame passed through the pane";
}

} // namespace
