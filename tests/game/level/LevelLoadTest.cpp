// The shipped levels in the gameplay screen: saved levels 1 to 41 (41 plays the first template
// again) build without a logged error with a doll and at least one prop, hand their own camera to
// the game as the main camera, show the doll and every prop apart on a portrait screen, and stay
// unwon for 30 s without a touch.
#include "game/doll/RagdollController.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/LevelController.h"
#include "game/props/ItemController.h"
#include "game/support/GameplayTest.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

using namespace platform;
using VarkoGames::UserSaveData::UserDataLevelManager;

namespace {

constexpr int SCREEN_W = 540, SCREEN_H = 960;

struct ScreenRect {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool Empty() const { return maxX < minX; }
    bool Overlaps(const ScreenRect& o) const {
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
    std::string Text() const {
        return "[" + std::to_string(int(minX)) + ".." + std::to_string(int(maxX)) + "] x [" + std::to_string(int(minY)) +
               ".." + std::to_string(int(maxY)) + "]";
    }
};

// Where the enabled renderers under `go` show on screen.
ScreenRect OnScreen(Camera* camera, GameObject* go) {
    ScreenRect r;
    std::vector<Renderer*> renderers;
    go->GetComponentsInChildren<Renderer>(renderers);
    for (Renderer* renderer : renderers) {
        if (!renderer->Enabled()) continue;
        Bounds b = renderer->WorldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 p{corner & 1 ? b.Max().x : b.Min().x, corner & 2 ? b.Max().y : b.Min().y, corner & 4 ? b.Max().z : b.Min().z};
            Vector3 s = camera->WorldToScreenPoint(p);
            r.minX = std::min(r.minX, s.x), r.maxX = std::max(r.maxX, s.x);
            r.minY = std::min(r.minY, s.y), r.maxY = std::max(r.maxY, s.y);
        }
    }
    return r;
}

// Whether `prop`, clipped to `band`, leaves a patch a finger can press (40 px by 20 px at 540 px
// width: a thin rail or deck still counts) outside `doll`: the clipped rectangle itself when it
// clears the doll, else one of its four slabs beside the doll's rectangle.
bool HasFingerPatch(const ScreenRect& prop, const ScreenRect& band, const ScreenRect& doll) {
    auto fits = [](float w, float h) { return std::max(w, h) >= 40 && std::min(w, h) >= 20; };
    ScreenRect c{std::max(prop.minX, band.minX), std::max(prop.minY, band.minY),
                 std::min(prop.maxX, band.maxX), std::min(prop.maxY, band.maxY)};
    const float w = c.maxX - c.minX, h = c.maxY - c.minY;
    if (!fits(w, h)) return false;
    if (!c.Overlaps(doll)) return true;
    return fits(doll.minX - c.minX, h) || fits(c.maxX - doll.maxX, h) || fits(w, doll.minY - c.minY) ||
           fits(w, c.maxY - doll.maxY);
}

class ShippedLevelScreen : public gameplaytest::GameplayTest {
protected:
    void SetUp() override { StartScreen(SCREEN_W, SCREEN_H); }
};

class ShippedLevel : public ShippedLevelScreen, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevel, BuildsShowsDollAndPropsApartAndIsNotWonWithoutATouch) {
    const int n = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(n));
    for (const LogMessage& m : h->Log().Messages())
        EXPECT_NE(m.type, LogType::Error) << m.message;

    GameObject* level = Gp()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    // Past the last template the templates repeat in order.
    const std::string expected = "LevelStage_" + std::to_string((n - 1) % 40 + 1);
    const std::string& name = level->Name();
    EXPECT_TRUE(
        name.rfind(expected, 0) == 0 &&
        (name.size() == expected.size() || !std::isdigit(static_cast<unsigned char>(name[expected.size()]))))
        << "saved level " << n << " built " << name;
    EXPECT_EQ(Gp()->CurrentLevelIndex(), n);
    auto* controller = level->GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    Camera* camera = Gm()->GameCamera();
    EXPECT_EQ(camera, controller->GetCamera()) << "the level's camera is the main camera";
    EXPECT_EQ(camera, Camera::Main());

    auto* doll = level->GetComponentInChildren<RagdollController>();
    ASSERT_NE(doll, nullptr);
    std::vector<ItemController*> props;
    level->GetComponentsInChildren<ItemController>(props);
    ASSERT_FALSE(props.empty());

    // A finger must reach every prop, clear of the doll, between the HUD and the banner. Loose
    // props show whole and apart from the doll; a fixture the doll stands on or a rail that runs
    // past the screen's edge needs a finger-sized patch of itself there.
    h->RunFor(1);
    ScreenRect dollRect = OnScreen(camera, doll->GetGameObject());
    ASSERT_FALSE(dollRect.Empty());
    const ScreenRect band{0, SCREEN_H * 0.1f, SCREEN_W, SCREEN_H * 0.85f};
    for (ItemController* prop : props) {
        SCOPED_TRACE(prop->GetGameObject()->Name());
        ScreenRect r = OnScreen(camera, prop->GetGameObject());
        const bool whole =
            r.minX >= band.minX && r.maxX <= band.maxX && r.minY >= band.minY && r.maxY <= band.maxY;
        if (whole && !r.Overlaps(dollRect)) continue;
        EXPECT_TRUE(HasFingerPatch(r, band, dollRect)) << "prop " << r.Text() << " doll " << dollRect.Text();
    }

    // Nothing falls onto the doll and nothing drifts into it.
    h->RunFor(29);
    EXPECT_FALSE(doll->IsCollision()) << "the doll was hit with no one touching the screen";
    EXPECT_FALSE(doll->IsDestroy());
    EXPECT_NE(Gm()->StatusGame, GameplayEventType::WinGame);
    EXPECT_EQ(UserDataLevelManager::Instance().GetIndexLevel(), n);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, 42),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The first level as a player meets it: one drag of the blade onto the dog wins.
TEST_F(ShippedLevelScreen, TheFirstLevelIsWonByDraggingTheBladeOntoTheDog) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    GameObject* level = Gp()->CurrentLevel();
    Camera* camera = Gm()->GameCamera();
    auto* blade = level->GetComponentInChildren<ItemController>();
    auto* doll = level->GetComponentInChildren<RagdollController>();
    ASSERT_TRUE(blade && doll);
    h->RunFor(0.5f);
    auto screenOf = [&](GameObject* go) {
        ScreenRect r = OnScreen(camera, go);
        return Vector2{(r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2};
    };
    Vector2 from = screenOf(blade->GetGameObject()), to = screenOf(doll->GetGameObject());
    h->FingerDown(0, from);
    h->Frame();
    ASSERT_EQ(Gm()->HeldController(), blade);
    for (int step = 1; step <= 20; ++step) {
        h->FingerMove(0, from + (to - from) * (step / 20.0f));
        h->Frame();
    }
    ASSERT_TRUE(h->RunUntil([&] { return doll->IsCollision(); }, 3)) << "the blade never reached the dog";
    h->FingerUp(0);
    EXPECT_TRUE(h->RunUntil([] { return UserDataLevelManager::Instance().GetIndexLevel() == 2; }, 8));
}

} // namespace
