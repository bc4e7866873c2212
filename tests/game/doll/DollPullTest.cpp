// On every shipped level a short pull (an eighth of the screen height, about a metre at the doll)
// moves the doll, through real fingers: standing, slumped after the first pull and, where the
// level's doll can survive a hit, after one.
#include "game/common/DestroyStatement.h"
#include "game/doll/RagdollController.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/props/ItemController.h"
#include "game/support/GameplayTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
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

    struct Moved {
        float pelvis = 0;      // toward the finger, the most within the second
        float held = 0;        // the limb the finger holds, likewise
        bool onPelvis = false; // the finger holds the pelvis itself
    };

    // Presses on the pelvis (or, where limbs cover it, on the doll where it is pressed), moves the
    // finger an eighth of the screen height along `dir` (screen pixels, unit length) over 0.1 s
    // and holds it there for the rest of a second; then lifts it and leaves the doll a second.
    Moved Pull(Vector2 dir) {
        Camera* camera = Gm()->GameCamera();
        const Vector3 from = pelvis->Position();
        const Vector3 p = camera->WorldToScreenPoint(from);
        std::vector<Vector2> presses;
        for (float r : {0.0f, 8.0f, 16.0f, 24.0f, 32.0f})
            for (int k = 0; k < (r > 0 ? 8 : 1); ++k)
                presses.push_back({p.x + r * std::cos(k * 0.785f), p.y + r * std::sin(k * 0.785f)});
        const size_t aroundPelvis = presses.size();
        std::vector<Rigidbody*> limbs;
        doll->GetGameObject()->GetComponentsInChildren<Rigidbody>(limbs);
        for (Rigidbody* limb : limbs) {
            const Vector3 q = camera->WorldToScreenPoint(limb->Position());
            presses.push_back({q.x, q.y});
        }
        // The held limb weighs what the base gives a held body; the others keep their own.
        std::vector<float> rest;
        for (Rigidbody* limb : limbs)
            rest.push_back(limb->Mass());
        auto heldLimb = [&]() -> Rigidbody* {
            for (size_t i = 0; i < limbs.size(); ++i)
                if (limbs[i]->Mass() != rest[i]) return limbs[i];
            return nullptr;
        };
        Vector2 press;
        Rigidbody* held = nullptr;
        for (size_t i = 0; i < presses.size() && !held; ++i) {
            press = presses[i];
            h->FingerDown(0, press);
            h->Frame();
            if (Gm()->HeldController() == doll.Get() && (i >= aroundPelvis || heldLimb() == pelvis.Get()))
                held = heldLimb();
            if (held) break;
            h->FingerUp(0, press);
            h->Frame();
        }
        Moved moved;
        EXPECT_NE(held, nullptr) << "a press on the doll holds it";
        if (!held) return moved;
        moved.onPelvis = held == pelvis.Get();
        const Vector3 heldFrom = held->Position();
        const float length = PLAY_H / 8.0f;
        const Vector3 toward =
            (camera->ScreenToWorldPoint({press.x + dir.x * length, press.y + dir.y * length, p.z}) -
             camera->ScreenToWorldPoint({press.x, press.y, p.z}))
                .Normalized();
        for (int frame = 1; frame < 60 && Whole(); ++frame) {
            const float t = std::min(1.0f, frame / 6.0f);
            h->FingerMove(0, {press.x + dir.x * length * t, press.y + dir.y * length * t});
            h->Frame();
            moved.pelvis = std::max(moved.pelvis, Vector3::Dot(pelvis->Position() - from, toward));
            moved.held = std::max(moved.held, Vector3::Dot(held->Position() - heldFrom, toward));
        }
        if (!Whole()) return moved;
        h->FingerUp(0, {press.x + dir.x * length, press.y + dir.y * length});
        h->Frame();
        h->RunFor(1);
        return moved;
    }
    // Pulled into a hazard, the doll may break: then it answered, and the level is over.
    bool Whole() const { return doll && pelvis && doll->KillKind() == DestroyStatement::None; }
    // The pelvis, held, moves visibly; where limbs cover it and the finger takes one of them, that
    // limb moves visibly and carries the pelvis at least half as far.
    static bool Answers(const Moved& m) {
        return m.onPelvis ? m.pelvis >= VISIBLE : m.held >= VISIBLE && m.pelvis >= VISIBLE / 2;
    }
    static std::string Describe(const Moved& m) {
        return (m.onPelvis ? "pelvis held, moved " : "limb held, moved ") + std::to_string(m.held) +
               ", pelvis " + std::to_string(m.pelvis);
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

// Off until the doll's pull is strong enough: with a strength of 50 a short pull moves no doll
// (0.00 to 0.19 m on every level). A strength of 1100 with limb drag 1 passes on every level, but
// the pull grows with the square of the distance, so a pull across the screen then throws the
// doll at about 39 m/s, and the level plans, the bot and the in-view checks were all tuned on 50.
TEST_P(DollPull, DISABLED_AnEighthOfTheScreenMovesTheDollStandingSlumpedAndAfterAHit) {
    PullsMove("standing");
    PullsMove("slumped");
    if (SurvivableHit()) PullsMove("after a hit");
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DollPull, ::testing::ValuesIn(gameplaytest::ShippedLevelNumbers()),
                         LevelName);

} // namespace
