// On every shipped level a short pull (an eighth of the screen height, about a metre at the doll)
// moves the doll, through real fingers: standing, slumped after the first pull and, where the
// level's doll can survive a hit, after one; and a long pull does not throw it off the screen.
#include "game/common/DestroyStatement.h"
#include "game/doll/RagdollController.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/props/ItemController.h"
#include "game/support/GameplayTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int PLAY_W = 540, PLAY_H = 960;
// What the eye takes for "it moved".
constexpr float VISIBLE = 0.3f;

class DollPull : public gameplaytest::GameplayTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreen(PLAY_W, PLAY_H));
        ASSERT_NO_FATAL_FAILURE(Open(GetParam()));
        h->RunFor(1); // standing, props settled
        doll = GamePlayController::Instance()->CurrentLevel()->GetComponentInChildren<RagdollController>();
        ASSERT_TRUE(doll);
        for (Transform* t : doll->GetTransform()->Children())
            if (t->Name() == "Pelvis") pelvis = t->GetGameObject()->GetComponent<Rigidbody>();
        ASSERT_TRUE(pelvis);
    }

    struct Grip {
        Vector2 press;
        Rigidbody* held = nullptr;
        std::vector<Rigidbody*> limbs;
        std::vector<float> masses; // their own, not what a held body weighs
        Vector3 Centre() const {
            Vector3 sum = Vector3::zero();
            float mass = 0;
            for (size_t i = 0; i < limbs.size(); ++i) {
                sum = sum + limbs[i]->Position() * masses[i];
                mass += masses[i];
            }
            return mass > 0 ? sum / mass : sum;
        }
    };
    // Presses on the pelvis (or, where limbs cover it, on the doll where it is pressed) until the
    // finger holds the doll.
    Grip Grab() {
        Camera* camera = Gm()->GameCamera();
        std::vector<Vector2> aroundPelvis;
        for (float r : {0.0f, 8.0f, 16.0f, 24.0f, 32.0f})
            for (int k = 0; k < (r > 0 ? 8 : 1); ++k)
                aroundPelvis.push_back({r * std::cos(k * 0.785f), r * std::sin(k * 0.785f)});
        std::vector<Rigidbody*> limbs;
        doll->GetGameObject()->GetComponentsInChildren<Rigidbody>(limbs);
        // The held limb weighs what the base gives a held body; the others keep their own.
        std::vector<float> rest;
        for (Rigidbody* limb : limbs)
            rest.push_back(limb->Mass());
        auto heldLimb = [&]() -> Rigidbody* {
            for (size_t i = 0; i < limbs.size(); ++i)
                if (limbs[i]->Mass() != rest[i]) return limbs[i];
            return nullptr;
        };
        // The doll may still be moving (bounced, falling): each press aims where it is now.
        auto aim = [&](size_t i) {
            const bool nearPelvis = i < aroundPelvis.size();
            const Vector3 q = camera->WorldToScreenPoint(
                nearPelvis ? pelvis->Position() : limbs[i - aroundPelvis.size()]->Position());
            return nearPelvis ? Vector2{q.x + aroundPelvis[i].x, q.y + aroundPelvis[i].y} : Vector2{q.x, q.y};
        };
        Grip grip;
        grip.limbs = limbs;
        grip.masses = rest;
        for (size_t i = 0; i < aroundPelvis.size() + limbs.size() && Whole(); ++i) {
            grip.press = aim(i);
            h->FingerDown(0, grip.press);
            h->Frame();
            if (Gm()->HeldController() == doll.Get() &&
                (i >= aroundPelvis.size() || heldLimb() == pelvis.Get()))
                grip.held = heldLimb();
            if (grip.held) break;
            h->FingerUp(0, grip.press);
            h->Frame();
        }
        return grip;
    }

    // Moves the finger of `grip` by `offset` (screen pixels) over `moveFrames` frames, holds it
    // there until a second has gone by, lifts it and leaves the doll a second; tracks the doll on
    // the way.
    struct Track {
        float pelvis = 0;    // toward the finger, the most while held
        float held = 0;      // the limb the finger holds, likewise
        float body = 0;      // the doll's centre of mass, likewise
        float outOfView = 0; // the farthest the pelvis went past the screen's edge, in screens
    };
    Track Gesture(const Grip& grip, Vector2 offset, int moveFrames) {
        Camera* camera = Gm()->GameCamera();
        const Vector3 from = pelvis->Position();
        const Vector3 heldFrom = grip.held->Position();
        const Vector3 centreFrom = grip.Centre();
        const float depth = camera->WorldToScreenPoint(from).z;
        Vector3 toward =
            camera->ScreenToWorldPoint({grip.press.x + offset.x, grip.press.y + offset.y, depth}) -
            camera->ScreenToWorldPoint({grip.press.x, grip.press.y, depth});
        toward = toward.Normalized();
        Track track;
        auto look = [&](bool held) {
            if (held) {
                track.pelvis = std::max(track.pelvis, Vector3::Dot(pelvis->Position() - from, toward));
                track.held = std::max(track.held, Vector3::Dot(grip.held->Position() - heldFrom, toward));
                track.body = std::max(track.body, Vector3::Dot(grip.Centre() - centreFrom, toward));
            }
            if (!Whole()) return; // a broken doll's pieces may fly where they will
            const Vector3 q = camera->WorldToScreenPoint(pelvis->Position());
            const float past = std::max({-q.x / PLAY_W, q.x / PLAY_W - 1, -q.y / PLAY_H, q.y / PLAY_H - 1});
            track.outOfView = std::max(track.outOfView, past);
        };
        for (int frame = 1; frame < 60 && Whole(); ++frame) {
            const float t = std::min(1.0f, static_cast<float>(frame) / moveFrames);
            h->FingerMove(0, {grip.press.x + offset.x * t, grip.press.y + offset.y * t});
            h->Frame();
            look(true);
        }
        if (!Whole()) return track;
        h->FingerUp(0, {grip.press.x + offset.x, grip.press.y + offset.y});
        h->Frame();
        for (int frame = 0; frame < 60 && Whole(); ++frame) {
            h->Frame();
            look(false);
        }
        return track;
    }

    struct Moved {
        float pelvis = 0;      // toward the finger, the most within the second
        float held = 0;        // the limb the finger holds, likewise
        float body = 0;        // the doll's centre of mass, likewise
        bool onPelvis = false; // the finger holds the pelvis itself
    };
    // A short pull: an eighth of the screen height along `dir` (screen pixels, unit length) over
    // 0.1 s.
    Moved Pull(Vector2 dir) {
        const Grip grip = Grab();
        Moved moved;
        EXPECT_TRUE(grip.held || !Whole()) << "a press on the doll holds it";
        if (!grip.held) return moved;
        moved.onPelvis = grip.held == pelvis.Get();
        const float length = PLAY_H / 8.0f;
        const Track track = Gesture(grip, {dir.x * length, dir.y * length}, 6);
        moved.pelvis = track.pelvis;
        moved.held = track.held;
        moved.body = track.body;
        return moved;
    }
    // Pulled into a hazard, the doll may break: then it answered, and the level is over. A kill on
    // its way (the doll no longer takes a finger) counts as broken.
    bool Whole() const {
        return doll && pelvis && doll->KillKind() == DestroyStatement::None && doll->_canDrag;
    }
    // The pelvis, held, moves visibly; where limbs cover it and the finger takes one of them, that
    // limb moves visibly and carries the doll's centre of mass at least half as far (a lying doll
    // lifted by the head sits up before its pelvis leaves the floor).
    static bool Answers(const Moved& m) {
        return m.onPelvis ? m.pelvis >= VISIBLE : m.held >= VISIBLE && m.body >= VISIBLE / 2;
    }
    static std::string Describe(const Moved& m) {
        return (m.onPelvis ? "pelvis held, moved " : "limb held, moved ") + std::to_string(m.held) +
               ", pelvis " + std::to_string(m.pelvis) + ", centre " + std::to_string(m.body);
    }
    // Up, then sideways both ways (a wall or a prop may stand on one side).
    void PullsMove(const std::string& when) {
        if (!Whole()) return;
        const Moved up = Pull({0, 1});
        EXPECT_TRUE(!Whole() || Answers(up)) << when << ", pulled up: " << Describe(up);
        Moved side;
        for (float across : {-1.0f, 1.0f})
            if (Whole() && !Answers(side)) side = Pull({across, 0});
        EXPECT_TRUE(!Whole() || Answers(side)) << when << ", pulled sideways: " << Describe(side);
    }

    // A hit this doll takes and lives: a level prop's own kind, at a speed its endurance or hit
    // points absorb. False when every prop of the level kills at once.
    bool SurvivableHit() {
        if (!Whole()) return false;
        std::vector<ItemController*> props;
        GamePlayController::Instance()->CurrentLevel()->GetComponentsInChildren<ItemController>(props);
        for (ItemController* prop : props) {
            const DestroyStatement kind = prop->TypeDestroy();
            const bool survives = (kind == DestroyStatement::CollisionDestroy &&
                                   (doll->Endurance() > 0 || doll->HpCount() > 1)) ||
                                  (kind == DestroyStatement::TouchDestroy && doll->HpCount() > 1);
            if (!survives) continue;
            Collision c;
            c.collider = prop->GetGameObject()->GetComponentInChildren<Collider>();
            c.gameObject = prop->GetGameObject();
            c.transform = prop->GetTransform();
            const float speed = doll->Endurance() > 0 ? doll->Endurance() / 2 : 3.0f;
            c.relativeVelocity = {speed, 0, 0};
            doll->OnRagdollCollision(&c, nullptr);
            h->RunFor(1);
            EXPECT_FALSE(doll->IsDestroy());
            return true;
        }
        return false;
    }

    Ref<RagdollController> doll;
    Ref<Rigidbody> pelvis;
};

TEST_P(DollPull, AnEighthOfTheScreenMovesTheDollStandingSlumpedAndAfterAHit) {
    PullsMove("standing");
    PullsMove("slumped");
    if (SurvivableHit()) PullsMove("after a hit");
}

// The pull grows with the square of the distance: a long one, from the doll to the far top corner
// of the screen in a third of a second, must not throw the doll off the screen.
TEST_P(DollPull, ALongPullToTheCornerKeepsTheDollOnScreen) {
    const Grip grip = Grab();
    ASSERT_NE(grip.held, nullptr);
    const Vector2 corner{grip.press.x < PLAY_W / 2.0f ? PLAY_W - 1.0f : 1.0f, PLAY_H - 1.0f};
    const Track track = Gesture(grip, {corner.x - grip.press.x, corner.y - grip.press.y}, 20);
    EXPECT_LE(track.outOfView, 0.05f) << "the pelvis went past the screen's edge by that share of it";
}

// Wedged between two blocks close against it on both sides, the doll still comes free upward: its
// grip on them must not hold it.
class DollWedged : public DollPull {};

TEST_P(DollWedged, ComesFreeUpward) {
    std::vector<Rigidbody*> limbs;
    doll->GetGameObject()->GetComponentsInChildren<Rigidbody>(limbs);
    float left = pelvis->Position().x, right = left;
    for (Rigidbody* limb : limbs) {
        left = std::min(left, limb->Position().x);
        right = std::max(right, limb->Position().x);
    }
    const Vector3 at = pelvis->Position();
    for (float face : {left - 0.1f, right + 0.1f}) {
        GameObject* block = GameObject::Create("Block");
        block->GetTransform()->SetPosition({face + (face < at.x ? -0.3f : 0.3f), at.y, at.z});
        block->AddComponent<BoxCollider>()->SetSize({0.6f, 2.5f, 1.5f});
    }
    h->RunFor(0.5f);
    ASSERT_TRUE(Whole());
    const Moved up = Pull({0, 1});
    EXPECT_TRUE(!Whole() || Answers(up)) << Describe(up);
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DollPull, ::testing::ValuesIn(gameplaytest::ShippedLevelNumbers()),
                         LevelName);
// The first level's open floor, and the tenth's, where the dog ends between the anvil and the
// spikes.
INSTANTIATE_TEST_SUITE_P(Levels, DollWedged, ::testing::Values(1, 10), LevelName);

} // namespace
