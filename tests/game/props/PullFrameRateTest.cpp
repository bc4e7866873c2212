// The finger's pull adds up to the same motion at any frame rate: a slow pull, a flick and a long
// hold, played at 30, 60 and 120 frames a second, leave a prop, and the dog, where the same
// gesture at 60 leaves it, to within a twentieth of the pull's length.
#include "game/support/ItemControllerWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace platform;
using gameplaytest::DragWorld;
using gameplaytest::SetField;

namespace {

struct Gesture {
    const char* name;
    Vector3 travel;  // from the press to where the finger goes, world units
    double moveTime; // seconds the finger travels for
    double holdTime; // seconds it then stays there, still pulling
};

const Gesture GESTURES[] = {
    {"SlowPull", {3, 1, 0}, 1.0, 0},
    {"Flick", {2.5f, 0.5f, 0}, 0.1, 0},
    {"LongHold", {2, 1.5f, 0}, 0.3, 1.5},
};

// The finger as a person moves it, in time from the touch: it rests on the press for a moment,
// travels, holds, lifts; each frame the game sees it where it is at that frame's time, as the
// bot feeds it (the touch too: a touch seen a frame late would start the pull a frame late).
constexpr double REST = 0.1; // seconds on the press before it moves

Vector2 FingerAt(const Gesture& g, double sinceTouch, Vector2 press, Vector2 travel) {
    const double moving = std::clamp((sinceTouch - REST) / g.moveTime, 0.0, 1.0);
    return press + travel * static_cast<float>(moving);
}

// Plays `g` from `press` at `frameTime`, then runs until 0.5 s after the finger lifted.
void PlayGesture(Harness& h, const Gesture& g, Vector2 press, Vector2 travel, double frameTime) {
    // Every gesture starts at the same phase of the 50 Hz physics step, which all three frame
    // rates meet every 0.1 s: what differs is only the frame rate.
    const double gap = 0.1 - std::fmod(Time::TimeAsDouble() + 1e-6, 0.1) + 1e-6;
    const double touchAt = Time::TimeAsDouble() + gap + 0.1;
    while (touchAt - Time::TimeAsDouble() > frameTime + 1e-6)
        h.Frame(std::min(frameTime, touchAt - frameTime - Time::TimeAsDouble()));
    h.FingerDown(0, press);
    h.Frame(frameTime);
    const double touch = Time::TimeAsDouble();
    const double lift = REST + g.moveTime + g.holdTime;
    for (int k = 1;; ++k) {
        const double since = k * frameTime;
        if (since >= lift - 1e-9) {
            h.FingerUp(0, FingerAt(g, since, press, travel));
            break;
        }
        h.FingerMove(0, FingerAt(g, since, press, travel));
        h.Frame(frameTime);
    }
    while (Time::TimeAsDouble() < touch + lift + 0.5 - 1e-9)
        h.Frame(frameTime);
}

class PullFrameRate : public DragWorld {
protected:
    // Plays `g` on a fresh prop at `frameTime` and returns where the prop is 0.5 s after release.
    Vector3 Play(const Gesture& g, double frameTime, const std::string& name) {
        ItemController* prop = Prop(name, {0, 0, 0});
        // As the shipped props pull.
        SetField(prop, "_force", 10000.0f);
        SetField(prop, "_dragForce", 12.0f);
        const Vector2 press = ScreenOf(Pos(prop));
        PlayGesture(*h, g, press, ScreenOf(Pos(prop) + g.travel) - press, frameTime);
        const Vector3 end = Pos(prop);
        prop->GetGameObject()->SetActive(false);
        h->Frame(frameTime);
        return end;
    }
};

TEST_F(PullFrameRate, APropEndsWhereItWouldAtSixtyFramesASecond) {
    // No tutorial freeze: the clock runs throughout.
    PlayerPrefs::SetInt("Tutorial_LVL_1", 1);
    PlayerPrefs::SetInt("Tutorial_LVL_2", 1);
    for (const Gesture& g : GESTURES) {
        SCOPED_TRACE(g.name);
        const Vector3 at60 = Play(g, 1.0 / 60, std::string(g.name) + "60");
        EXPECT_GT((at60 - Vector3::zero()).Magnitude(), 0.5f) << "the gesture should move the prop";
        for (double frameTime : {1.0 / 30, 1.0 / 120}) {
            const Vector3 other = Play(g, frameTime, std::string(g.name) + std::to_string(1 / frameTime));
            EXPECT_LE((other - at60).Magnitude(), 0.05f * g.travel.Magnitude())
                << "at " << 1 / frameTime << " fps: " << other.ToString() << " against " << at60.ToString();
        }
    }
}

// The dog itself on a floor, pressed on the pelvis: its pull, its pins and the pose they hold it
// to all add up per physics step, so it too lands where it would at 60.
class DollPullFrameRate : public DragWorld {
protected:
    void SetUp() override {
        DragWorld::SetUp();
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -2.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 20});
        proto = Resources::Load("Doll/DogDoll");
    }
    // Plays `g` on a fresh doll standing at the same spot and returns where its pelvis is 0.5 s
    // after release.
    Vector3 Play(const Gesture& g, double frameTime) {
        // Made on a 0.1 s boundary too, so the doll is as far into its pose at the touch.
        while (std::fmod(Time::TimeAsDouble() + 1e-6, 0.1) > 2e-6)
            h->Frame(std::min(frameTime, 0.1 - std::fmod(Time::TimeAsDouble() + 1e-6, 0.1) + 1e-6));
        GameObject* doll = Instantiate(proto, Vector3{0, -2, 0}, Quaternion::identity());
        Transform* pelvis = doll->GetTransform()->Find("Pelvis");
        EXPECT_NE(pelvis, nullptr);
        if (!pelvis) return {};
        h->RunFor(1, frameTime); // standing in its pose
        const Vector2 press = ScreenOf(pelvis->Position());
        PlayGesture(*h, g, press, ScreenOf(pelvis->Position() + g.travel) - press, frameTime);
        const Vector3 end = pelvis->Position();
        doll->SetActive(false);
        h->Frame(frameTime);
        return end;
    }
    GameObject* proto = nullptr;
};

TEST_F(DollPullFrameRate, TheDollEndsWhereItWouldAtSixtyFramesASecond) {
    ASSERT_NE(proto, nullptr);
    for (const Gesture& g : GESTURES) {
        SCOPED_TRACE(g.name);
        const Vector3 at60 = Play(g, 1.0 / 60);
        EXPECT_GT((at60 - Vector3{0, -2, 0}).Magnitude(), 0.3f) << "the gesture should move the doll";
        for (double frameTime : {1.0 / 30, 1.0 / 120}) {
            const Vector3 other = Play(g, frameTime);
            EXPECT_LE((other - at60).Magnitude(), 0.05f * g.travel.Magnitude())
                << "at " << 1 / frameTime << " fps: " << other.ToString() << " against " << at60.ToString();
        }
    }
}

// A press or a release in a long frame waits for the doll's next step; a doll switched off before
// that step gets its pins and its mass back, so it is whole when it comes back.
TEST_F(DollPullFrameRate, ADollSwitchedOffBeforeTheStepOfItsPressOrReleaseComesBackWhole) {
    ASSERT_NE(proto, nullptr);
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "press");
        GameObject* doll = Instantiate(proto, Vector3{0, -2, 0}, Quaternion::identity());
        Transform* pelvis = doll->GetTransform()->Find("Pelvis");
        ActiveRagdoll* pins = doll->GetComponent<ActiveRagdoll>();
        ASSERT_TRUE(pelvis && pins);
        h->RunFor(1, 1.0 / 60);
        std::vector<Rigidbody*> bodies;
        doll->GetComponentsInChildren<Rigidbody>(bodies, false);
        std::vector<float> masses;
        for (Rigidbody* b : bodies)
            masses.push_back(b->Mass());
        auto heavy = [&] {
            return std::count_if(bodies.begin(), bodies.end(),
                                 [](Rigidbody* b) { return b->Mass() == ObjectControllerBase::HELD_MASS; });
        };
        // The finger then comes in a frame that runs the next step 18 ms before it ends: a step a
        // 60 fps screen runs before the finger; the one after it falls in the next frame.
        auto toJustBeforeNextStep = [&] {
            h->Frame(Time::FixedTimeAsDouble() + Time::FixedDeltaTime() - 0.001 - Time::TimeAsDouble());
        };
        if (release) {
            h->FingerDown(0, ScreenOf(pelvis->Position()));
            h->RunFor(0.2, 1.0 / 60);
            EXPECT_EQ(heavy(), 1);
            toJustBeforeNextStep();
            h->FingerUp(0);
        } else {
            toJustBeforeNextStep();
            h->FingerDown(0, ScreenOf(pelvis->Position()));
        }
        h->Frame(0.019);
        EXPECT_EQ(heavy(), release ? 1 : 0) << "the grab or the let-go waits for the next step";
        doll->SetActive(false);
        EXPECT_TRUE(pins->Enabled());
        for (size_t i = 0; i < bodies.size(); ++i)
            EXPECT_EQ(bodies[i]->Mass(), masses[i]) << bodies[i]->Name();
        if (!release) h->FingerUp(0);
        h->Frame(1.0 / 60);
        Destroy(doll);
        h->Frame(1.0 / 60);
    }
}

} // namespace
