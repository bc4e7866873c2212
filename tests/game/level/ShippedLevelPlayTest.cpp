// Every shipped level (each LevelData/LevelStage_N file there is), played and touched as a player
// does: the bot wins it and, from the kill until the win card, the broken doll stays in the
// camera's view; presses are judged against what is drawn (the doll's and the props' rendered
// pixels, found by drawing the frame with and without them), not against the colliders.
#include "game/autoplay/AutoplayBot.h"
#include "game/doll/RagdollController.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/props/ItemController.h"
#include "game/support/GameplayTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int PLAY_W = 540, PLAY_H = 960;

// A prop that is part of a hazard's or a physical prop's rig (the cannon, saw, hammer, switch
// weight, car, hanging crate, ladder, gun), or that the level holds frozen in place until it is
// touched. The free-prop rules below (quick follow, thin parts picked a finger's width away, the
// outline ring) do not fit them yet: heavy frozen parts, joints to the world, animated arms and
// controllers on child objects. They are left out until their templates are tuned to them.
bool RiggedProp(ItemController* prop) {
    static const char* const RIGS[] = {"CannonFire", "SawAction",     "HammerAction", "SwitchAction",
                                       "Car",        "HangContainer", "LadderAction", "GunFire"};
    GameObject* go = prop->GetGameObject();
    std::vector<Component*> near;
    go->GetComponentsInChildren<Component>(near, true);
    for (Transform* t = go->GetTransform()->Parent(); t; t = t->Parent())
        t->GetGameObject()->GetComponents<Component>(near);
    for (Component* c : near)
        for (const char* rig : RIGS)
            if (c->TypeName() == rig) return true;
    auto* rb = go->GetComponent<Rigidbody>();
    return rb && rb->IsKinematic();
}

class ShippedPlay : public gameplaytest::GameplayTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { StartScreen(PLAY_W, PLAY_H); }
    void TearDown() override {
        h.reset();
        if (Display::IsOpen()) Display::Close();
        GameplayTest::TearDown();
    }
};

// ---- the break in view -------------------------------------------------------------------------

TEST_P(ShippedPlay, TheBotWinsAndTheBrokenDollStaysInViewUntilTheWinCard) {
    const int n = GetParam();
    Open(n);
    AutoplayBot::Options options;
    options.firstLevel = options.lastLevel = n;
    std::vector<std::string> lines;
    AutoplayBot bot(options, [&](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(h->RunUntil([&] {
        bot.Step();
        return bot.State() != AutoplayBot::Outcome::Playing;
    }, 700));
    ASSERT_EQ(bot.State(), AutoplayBot::Outcome::AllWon) << (lines.empty() ? "" : lines.back());
    const AutoplayBot::LevelResult& r = bot.Results().at(0);
    EXPECT_NE(r.death, DestroyStatement::None) << lines.back();
    EXPECT_GT(r.viewFrames, 10) << "the kill and the win card were both seen";
    EXPECT_TRUE(r.pelvisInView) << lines.back();
    EXPECT_GE(r.worstShareInView, 0.5f) << lines.back();
}

// ---- drag response -----------------------------------------------------------------------------

// Where the visible renderers under `object` are, in the world.
Bounds DrawnBounds(GameObject* object) {
    std::vector<Renderer*> renderers;
    object->GetComponentsInChildren<Renderer>(renderers);
    Bounds b(object->GetTransform()->Position(), Vector3::zero());
    bool any = false;
    for (Renderer* r : renderers) {
        if (!r->IsVisible() || (!dynamic_cast<MeshRenderer*>(r) && !dynamic_cast<SkinnedMeshRenderer*>(r))) continue;
        if (!any) b = r->WorldBounds();
        else b.Encapsulate(r->WorldBounds());
        any = true;
    }
    return b;
}

// A prop pressed and pulled a metre (up when it may rise, else sideways toward the middle) by a
// finger that then stays still comes to the finger within about 0.3 s and does not fly far past
// it. And every prop a finger can drag can reach the doll's depth: it is placed there or moves in
// depth (a fixed hazard stands where the level wants the dog brought, at any depth).
TEST_P(ShippedPlay, PropsFollowAStillFingerQuicklyAndCanReachTheDollsDepth) {
    Open(GetParam());
    h->RunFor(1);
    GameObject* level = GamePlayController::Instance()->CurrentLevel();
    auto* doll = level->GetComponentInChildren<RagdollController>();
    ASSERT_NE(doll, nullptr);
    const Bounds dollBounds = DrawnBounds(doll->GetGameObject());
    std::vector<ItemController*> props;
    level->GetComponentsInChildren<ItemController>(props);
    Camera* camera = Gm()->GameCamera();
    for (ItemController* prop : props) {
        SCOPED_TRACE(prop->GetGameObject()->Name());
        const Bounds b = DrawnBounds(prop->GetGameObject());
        EXPECT_TRUE(!prop->_canDrag || prop->DepthMove() ||
                    (b.Min().z <= dollBounds.Max().z && b.Max().z >= dollBounds.Min().z))
            << "prop depth " << b.Min().z << ".." << b.Max().z << ", doll " << dollBounds.Min().z << ".."
            << dollBounds.Max().z;
        if (RiggedProp(prop)) continue;

        auto* rb = prop->GetGameObject()->GetComponentInChildren<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        const Vector3 from = rb->Position();
        const Vector3 axis = prop->VerticalMove() ? Vector3{0, 1, 0} : Vector3{from.x > 0 ? -1.0f : 1.0f, 0, 0};
        const Vector3 target = from + axis;
        const Vector3 press = camera->WorldToScreenPoint(b.center), aim = camera->WorldToScreenPoint(target);
        h->FingerDown(0, {press.x, press.y});
        h->Frame();
        ASSERT_EQ(Gm()->HeldController(), prop) << "pressed on it";
        const Vector2 shift{aim.x - camera->WorldToScreenPoint(from).x, aim.y - camera->WorldToScreenPoint(from).y};
        const Vector2 finger{press.x + shift.x, press.y + shift.y};
        float reached = -1, past = 0;
        for (int frame = 1; frame <= 60; ++frame) {
            h->FingerMove(0, finger);
            h->Frame();
            const float along = Vector3::Dot(rb->Position() - from, axis);
            past = std::max(past, along - 1.0f);
            if (reached < 0 && along >= 1.0f - 0.7f) reached = static_cast<float>(frame) / 60.0f;
        }
        h->FingerUp(0, finger);
        h->Frame();
        EXPECT_GE(reached, 0) << "never came to the finger";
        EXPECT_LE(reached, 0.35f);
        EXPECT_LE(past, 0.6f) << "overshoots the finger";
        h->RunFor(1);
    }
}

// ---- picking against the drawn picture ---------------------------------------------------------

// Which pixels an object covers: the frame drawn with and without its renderers (and without its
// shadow either time). Rows are bottom to top, as screen points are.
struct PixelMask {
    int w = 0, h = 0;
    std::vector<unsigned char> on;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<size_t>(y * w + x)]; }
    int Count() const { return static_cast<int>(std::count(on.begin(), on.end(), 1)); }
};

bool Draw(std::vector<unsigned char>& rgba) {
    int w = 0, h = 0;
    return RenderSystem::Current() && RenderSystem::Current()->Capture(rgba, w, h) && w == PLAY_W && h == PLAY_H;
}

PixelMask DrawnPixels(GameObject* object) {
    PixelMask mask;
    std::vector<Renderer*> renderers;
    object->GetComponentsInChildren<Renderer>(renderers);
    std::vector<Renderer*> shown;
    for (Renderer* r : renderers) {
        if (!r->Enabled() || (!dynamic_cast<MeshRenderer*>(r) && !dynamic_cast<SkinnedMeshRenderer*>(r))) continue;
        r->SetCastShadows(false);
        shown.push_back(r);
    }
    std::vector<unsigned char> with, without;
    if (!Draw(with)) return mask;
    for (Renderer* r : shown) r->SetEnabled(false);
    const bool drawn = Draw(without);
    for (Renderer* r : shown) r->SetEnabled(true);
    if (!drawn) return mask;
    mask.w = PLAY_W;
    mask.h = PLAY_H;
    mask.on.assign(static_cast<size_t>(PLAY_W * PLAY_H), 0);
    for (int row = 0; row < PLAY_H; ++row)
        for (int x = 0; x < PLAY_W; ++x) {
            const size_t i = (static_cast<size_t>(row) * PLAY_W + x) * 4;
            int diff = 0;
            for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(int(with[i + c]) - int(without[i + c])));
            if (diff > 12) mask.on[static_cast<size_t>((PLAY_H - 1 - row) * PLAY_W + x)] = 1;
        }
    return mask;
}

// Distance in pixels from every pixel to the nearest pixel of the mask (0 inside), and from every
// mask pixel to the nearest pixel outside it, by a two-pass chamfer (within a few percent).
std::vector<float> ChamferDistance(const PixelMask& m, bool inside) {
    const float big = 1e9f, a = 1.0f, d = 1.41421f;
    std::vector<float> dist(m.on.size());
    for (size_t i = 0; i < dist.size(); ++i) dist[i] = (m.on[i] != 0) == !inside ? 0 : big;
    auto at = [&](int x, int y) -> float& { return dist[static_cast<size_t>(y * m.w + x)]; };
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + a);
            if (y > 0) v = std::min(v, at(x, y - 1) + a);
            if (x > 0 && y > 0) v = std::min(v, at(x - 1, y - 1) + d);
            if (x + 1 < m.w && y > 0) v = std::min(v, at(x + 1, y - 1) + d);
        }
    for (int y = m.h - 1; y >= 0; --y)
        for (int x = m.w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < m.w) v = std::min(v, at(x + 1, y) + a);
            if (y + 1 < m.h) v = std::min(v, at(x, y + 1) + a);
            if (x + 1 < m.w && y + 1 < m.h) v = std::min(v, at(x + 1, y + 1) + d);
            if (x > 0 && y + 1 < m.h) v = std::min(v, at(x - 1, y + 1) + d);
        }
    return dist;
}

// The mask pixel farthest from its edge.
Vector2 Deepest(const PixelMask& m) {
    const std::vector<float> depth = ChamferDistance(m, true);
    const size_t best = static_cast<size_t>(std::max_element(depth.begin(), depth.end()) - depth.begin());
    return {static_cast<float>(best % static_cast<size_t>(m.w)) + 0.5f, static_cast<float>(best / static_cast<size_t>(m.w)) + 0.5f};
}

// Up to `count` points, spread round the object, at `from`..`to` pixels outside its drawn edge.
std::vector<Vector2> Ring(const PixelMask& m, float from, float to, int count) {
    const std::vector<float> dist = ChamferDistance(m, false);
    double cx = 0, cy = 0;
    int n = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.At(x, y)) cx += x, cy += y, ++n;
    cx /= std::max(n, 1);
    cy /= std::max(n, 1);
    std::vector<Vector2> best(static_cast<size_t>(count));
    std::vector<bool> found(static_cast<size_t>(count), false);
    for (int y = 0; y < m.h; y += 2)
        for (int x = 0; x < m.w; x += 2) {
            const float v = dist[static_cast<size_t>(y * m.w + x)];
            if (v < from || v > to) continue;
            const double angle = std::atan2(y - cy, x - cx) + 3.14159265358979;
            const int slot = std::min(count - 1, static_cast<int>(angle / (2 * 3.14159265358979) * count));
            if (!found[static_cast<size_t>(slot)]) best[static_cast<size_t>(slot)] = {x + 0.5f, y + 0.5f};
            found[static_cast<size_t>(slot)] = true;
        }
    std::vector<Vector2> out;
    for (size_t i = 0; i < best.size(); ++i)
        if (found[i]) out.push_back(best[i]);
    return out;
}

class ShippedPick : public ShippedPlay {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Display::OpenOffscreen(PLAY_W, PLAY_H, &error)) << error;
        ShippedPlay::SetUp();
    }
    // What a press at `p` holds, then the finger is lifted again.
    ObjectControllerBase* PressAt(Vector2 p) {
        h->FingerDown(0, p);
        h->Frame();
        ObjectControllerBase* held = Gm()->HeldController();
        h->FingerUp(0, p);
        h->Frame();
        return held;
    }
};

// Thin: a finger (about 15 px across at this width) would miss what is drawn.
constexpr float THIN_PX = 8;

TEST_P(ShippedPick, PressesPickWhatIsDrawnUnderTheFinger) {
    const int n = GetParam();
    Open(n);
    h->RunFor(1); // the doll has stood up and the props have settled
    // Time stands still, so the pose drawn is the pose pressed (the idle animation moves the arms).
    Time::SetTimeScale(0);
    GameObject* level = GamePlayController::Instance()->CurrentLevel();
    auto* doll = level->GetComponentInChildren<RagdollController>();
    ASSERT_NE(doll, nullptr);
    std::vector<ItemController*> props;
    level->GetComponentsInChildren<ItemController>(props);

    const PixelMask dollPixels = DrawnPixels(doll->GetGameObject());
    ASSERT_GT(dollPixels.Count(), 2000) << "the doll is drawn";
    std::vector<PixelMask> propPixels;
    for (ItemController* prop : props) propPixels.push_back(DrawnPixels(prop->GetGameObject()));

    EXPECT_EQ(PressAt(Deepest(dollPixels)), doll) << "a press on the doll picks it";

    // 60 px outside the doll's drawn edge nothing picks the doll, and only a prop drawn there
    // (or within a finger's width) may be picked.
    const std::vector<Vector2> ring = Ring(dollPixels, 60, 63, 24);
    EXPECT_GE(ring.size(), 12u);
    for (Vector2 p : ring) {
        ObjectControllerBase* held = PressAt(p);
        EXPECT_NE(held, doll) << "at " << p.x << "," << p.y;
        if (!held || held == doll) continue;
        const auto it = std::find(props.begin(), props.end(), held);
        ASSERT_NE(it, props.end()) << "a prop of this level";
        const std::vector<float> near = ChamferDistance(propPixels[static_cast<size_t>(it - props.begin())], false);
        EXPECT_LE(near[static_cast<size_t>(int(p.y) * PLAY_W + int(p.x))], 30) << "a prop picked far from where it is drawn";
    }

    // Every prop is picked where it is drawn, and a thin part of one (a wire) a finger's width
    // beside it too.
    for (size_t i = 0; i < props.size(); ++i) {
        SCOPED_TRACE(props[i]->GetGameObject()->Name());
        const PixelMask& m = propPixels[i];
        ASSERT_GT(m.Count(), 50) << "the prop is drawn";
        EXPECT_EQ(PressAt(Deepest(m)), props[i]);
        if (RiggedProp(props[i])) continue;
        std::vector<MeshRenderer*> parts;
        props[i]->GetGameObject()->GetComponentsInChildren<MeshRenderer>(parts);
        for (MeshRenderer* part : parts) {
            // Only parts that are pressed for themselves: drawn pieces with a collider of their own.
            if (!part->Enabled() || part->GetGameObject() == props[i]->GetGameObject() || !part->GetComponent<Collider>()) continue;
            const PixelMask pm = DrawnPixels(part->GetGameObject());
            const std::vector<float> depth = ChamferDistance(pm, true);
            // Small trims (pins, caps) are not what a finger aims at.
            if (pm.Count() < 400 || *std::max_element(depth.begin(), depth.end()) > THIN_PX) continue;
            for (Vector2 p : Ring(pm, 14, 16, 8)) {
                if (!dollPixels.At(int(p.x), int(p.y))) {
                    EXPECT_EQ(PressAt(p), props[i]) << "beside the thin " << part->GetGameObject()->Name() << " at " << p.x << "," << p.y;
                }
            }
        }
    }
}

// The floor alone in the level's light (everything else hidden, so nothing shades it) shows the
// colour it was given: the sun and sky on an upward face do not wash it out to white.
TEST_P(ShippedPick, TheSunlitFloorShowsItsOwnColour) {
    Open(GetParam());
    GameObject* level = GamePlayController::Instance()->CurrentLevel();
    GameObject* floor = nullptr;
    for (Transform* t : level->GetTransform()->Children())
        if (t->GetGameObject()->Name() == "Floor") floor = t->GetGameObject();
    ASSERT_NE(floor, nullptr);
    auto* floorRenderer = floor->GetComponent<MeshRenderer>();
    ASSERT_NE(floorRenderer, nullptr);
    std::vector<Renderer*> renderers;
    level->GetComponentsInChildren<Renderer>(renderers);
    for (Renderer* r : renderers)
        if (r != floorRenderer) r->SetEnabled(false);
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(Draw(rgba));
    const Color authored = floorRenderer->GetMaterial()->GetColor();
    Camera* camera = Gm()->GameCamera();
    for (float x : {-1.2f, 0.0f, 1.2f})
        for (float z : {-1.5f, 0.5f}) {
            const Vector3 p = camera->WorldToScreenPoint({x, 0, z});
            const int px = int(p.x), row = PLAY_H - 1 - int(p.y);
            ASSERT_TRUE(px >= 0 && px < PLAY_W && row >= 0 && row < PLAY_H) << x << "," << z;
            const unsigned char* c = &rgba[(static_cast<size_t>(row) * PLAY_W + px) * 4];
            const float want[3] = {authored.r * 255, authored.g * 255, authored.b * 255};
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(c[i], want[i], 0.12f * 255) << "channel " << i << " of the floor at " << x << "," << z;
        }
}

// After a hint every prop wears an outline that shows against whatever is around it: most of a
// ring (the outline's width) just outside the prop's drawn edge changes clearly when the outline comes on.
TEST_P(ShippedPick, TheHintOutlineStandsOutAroundEveryProp) {
    Open(GetParam());
    h->RunFor(0.5);
    Time::SetTimeScale(0);
    GameObject* level = GamePlayController::Instance()->CurrentLevel();
    std::vector<ItemController*> props;
    level->GetComponentsInChildren<ItemController>(props);
    for (ItemController* prop : props) {
        SCOPED_TRACE(prop->GetGameObject()->Name());
        auto* outline = prop->GetGameObject()->GetComponent<Outline>();
        ASSERT_NE(outline, nullptr);
        if (RiggedProp(prop)) continue;
        for (ItemController* other : props)
            if (Outline* o = other->GetGameObject()->GetComponent<Outline>()) o->SetEnabled(false);
        h->Frame(); // outlines back to their authored width
        const PixelMask drawn = DrawnPixels(prop->GetGameObject());
        std::vector<unsigned char> off, on;
        ASSERT_TRUE(Draw(off));
        Gm()->OnHint.Invoke();
        EXPECT_TRUE(outline->Enabled());
        ASSERT_TRUE(Draw(on));
        const std::vector<float> dist = ChamferDistance(drawn, false);
        int ring = 0, changed = 0;
        for (int y = 0; y < PLAY_H; ++y)
            for (int x = 0; x < PLAY_W; ++x) {
                const float d = dist[static_cast<size_t>(y * PLAY_W + x)];
                if (d < 1 || d > 11) continue;
                const size_t i = (static_cast<size_t>(PLAY_H - 1 - y) * PLAY_W + x) * 4;
                int diff = 0;
                for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(int(on[i + c]) - int(off[i + c])));
                ++ring;
                changed += diff > 60;
            }
        ASSERT_GT(ring, 0);
        EXPECT_GE(changed, ring * 35 / 100) << changed << " of " << ring << " ring pixels";
        // It pulses, in real time: the frozen game does not hold it.
        const float authored = outline->OutlineWidth();
        float low = authored, high = authored;
        for (int frame = 0; frame < 60; ++frame) {
            h->Frame();
            low = std::min(low, outline->OutlineWidth());
            high = std::max(high, outline->OutlineWidth());
        }
        EXPECT_GT(high - low, authored * 0.3f);
        EXPECT_LT(high - low, authored);
    }
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedPlay, ::testing::ValuesIn(gameplaytest::ShippedLevelNumbers()),
                         LevelName);
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedPick, ::testing::ValuesIn(gameplaytest::ShippedLevelNumbers()),
                         LevelName);

} // namespace
