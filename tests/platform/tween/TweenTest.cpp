/*
 * Runs tweens through a Harness and checks where values land, when callbacks fire and what ends a
 * tween early. A tween is created with its target and duration, configured by chained calls, and
 * then moved on by the frames the test steps, so nothing changes until a Frame or RunFor. Many
 * checks use exact equality on purpose, because a finished tween has to leave the end value itself
 * and not one a rounding error away.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/testing/Harness.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Members are built in the order declared: the engine first, then the object that lives in it,
// then its transform. Reordering them would create the object without an engine.
class Tweening : public ::testing::Test {
protected:
    Harness h;
    GameObject* go = GameObject::Create("target");
    Transform* t = go->GetTransform();
};

TEST_F(Tweening, EndsExactlyAtItsTargetWhateverTheEase) {
    const Ease eases[] = {Ease::Unset, Ease::Linear, Ease::OutBack, Ease::InOutElastic, Ease::OutBounce, Ease::InExpo};
    for (Ease e : eases) {
        SCOPED_TRACE(Easing::Name(e));
        // Put back on every pass, since the previous ease left the transform at its target.
        t->SetLocalPosition({0.3f, -1.1f, 2.0f});
        t->SetLocalScale({1, 1, 1});
        float value = 0.1f;
        Color c(0.2f, 0.4f, 0.6f, 1);
        const Vector3 end(0.1f, 0.7f, -3.3f);
        const Color endColor(0.9f, 0.1f, 0.33f, 0.25f);
        int completed = 0;
        Tweens::LocalMove(t, end, 0.385f).SetEase(e).OnComplete([&] { ++completed; });
        Tweens::Scale(t, 1.7f, 0.3f).SetEase(e);
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 0.7f, 0.2f).SetEase(e);
        Tweens::To([&] { return c; }, [&](Color v) { c = v; }, endColor, 0.25f).SetEase(e);
        // After 0.1 s all four are still under way. The next 0.4 s passes the longest, 0.385 s.
        h.Frame(0.1);
        EXPECT_NE(t->LocalPosition(), end);
        h.RunFor(0.4);
        EXPECT_EQ(t->LocalPosition(), end);
        EXPECT_EQ(t->LocalScale(), Vector3(1.7f, 1.7f, 1.7f));
        EXPECT_EQ(value, 0.7f);
        EXPECT_EQ(c, endColor);
        EXPECT_EQ(completed, 1);
        // Finished tweens must leave the active list, or they would also leak into the next pass.
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(Tweening, DefaultEaseIsOutQuadAndStartIsReadAfterTheDelay) {
    float value = 0;
    auto tw = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetDelay(0.5f);
    // Steps of 0.125 are exact in binary, so the delay ends on a frame boundary with no rounding.
    // These two steps cover half of it.
    h.RunFor(0.25, 0.125);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tw.IsPlaying());
    value = 2; // moved during the delay: the tween starts from here
    h.RunFor(0.25, 0.125);
    h.RunFor(0.5, 0.125);
    // Half way: OutQuad(0.5) = 0.75 of the way from 2 to 10.
    EXPECT_NEAR(value, 2 + 8 * 0.75f, 1e-4f);
    EXPECT_TRUE(tw.IsPlaying());
}

TEST_F(Tweening, RealTimeTweensRunWhileTimeScaleIsZeroGameTimeOnesWait) {
    Time::SetTimeScale(0);
    float game = 0, real = 0;
    bool realDone = false;
    Tweens::Float(0, 1, 0.5f, [&](float v) { game = v; });
    Tweens::Float(0, 1, 0.5f, [&](float v) { real = v; }).SetUpdate(true).OnComplete([&] { realDone = true; });
    // One second of real time is twice what the real-time tween needs, while the other must not
    // move at all.
    h.RunFor(1.0);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1);
    // The waiting tween was held, not dropped: once time runs again it needs its full 0.5 s.
    h.RunFor(0.6);
    EXPECT_EQ(game, 1.0f);
}

TEST_F(Tweening, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    std::vector<std::string> log;
    auto a = Tweens::LocalMove(t, {10, 0, 0}, 1.0f)
                 .OnComplete([&] { log.push_back("a.complete"); })
                 .OnKill([&] { log.push_back("a.kill"); });
    h.RunFor(0.5);
    Vector3 mid = t->LocalPosition();
    // A plain kill leaves the value where it is and calls OnKill but not OnComplete.
    a.Kill();
    h.RunFor(1.0);
    EXPECT_EQ(t->LocalPosition(), mid);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(a.IsComplete());

    auto b = Tweens::LocalMove(t, {-4, 0, 0}, 1.0f)
                 .OnComplete([&] { log.push_back("b.complete"); })
                 .OnKill([&] { log.push_back("b.kill"); });
    h.Frame();
    // Jumps to the end inside the call, with no further frame, and fires OnComplete before OnKill.
    b.Kill(true);
    EXPECT_EQ(t->LocalPosition(), Vector3(-4, 0, 0));
    EXPECT_TRUE(b.IsComplete());
    b.Kill(true); // a second kill does nothing
    EXPECT_EQ(log, (std::vector<std::string>{"a.kill", "b.complete", "b.kill"}));
}

TEST_F(Tweening, LinkedTweensDieWithTheirLinkAndTargetlessOnesWithTheirTarget) {
    GameObject* owner = GameObject::Create("owner");
    bool completed = false;
    float v = 0;
    auto linked = Tweens::Float(0, 1, 1, [&](float x) { v = x; }).SetLink(owner).OnComplete([&] { completed = true; });
    h.Frame();
    // Switching the link off is enough to kill the tween; it need not be destroyed.
    owner->SetActive(false);
    h.RunFor(1.5);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_LT(v, 1.0f);

    // The target goes away mid-tween: the tween ends quietly, never touching it again.
    auto onTarget = Tweens::Scale(t, 3, 1).OnComplete([&] { completed = true; });
    h.Frame();
    Destroy(go);
    h.RunFor(1.5);
    EXPECT_FALSE(onTarget.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(Tweening, LoopsRestartYoyoAndIncrementEndingExactly) {
    float a = 1, b = 1, c = 1;
    int steps = 0;
    // All three go from 1 to 3. Restart begins again at 1 and ends on 3, two Yoyo loops end back
    // on 1, and Incremental adds 2 each time: 3, 5, 7.
    Tweens::To([&] { return a; }, [&](float x) { a = x; }, 3.0f, 0.3f).SetLoops(3, LoopType::Restart);
    Tweens::To([&] { return b; }, [&](float x) { b = x; }, 3.0f, 0.3f).SetLoops(2, LoopType::Yoyo);
    Tweens::To([&] { return c; }, [&](float x) { c = x; }, 3.0f, 0.3f)
        .SetLoops(3, LoopType::Incremental)
        .OnStepComplete([&] { ++steps; });
    // One and a half loops of 0.3 s, so the Yoyo tween is halfway back.
    h.RunFor(0.45);
    EXPECT_GT(b, 1.0f); // on its way back
    EXPECT_LT(b, 3.0f);
    h.RunFor(1.0);
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 7.0f);
    // The last loop counts as a step too.
    EXPECT_EQ(steps, 3);

    float d = 0;
    auto forever = Tweens::To([&] { return d; }, [&](float x) { d = x; }, 1.0f, 0.1f).SetLoops(-1);
    h.RunFor(2.0);
    EXPECT_TRUE(forever.IsActive());
    // 2 s at 0.1 s a loop is 20 loops; one less is accepted for rounding of the summed frame
    // times.
    EXPECT_GE(forever.CompletedLoops(), 19);
}

TEST_F(Tweening, ACompletionCallbackCanChainTheNextTween) {
    // The camera zoom: 60 -> 50 in 0.1 s, then back to 60 in 0.5 s.
    float fov = 60;
    std::vector<float> seen;
    auto get = [&] { return fov; };
    auto set = [&](float v) { fov = v; };
    // The value is already exactly 50 when the callback runs, so the next tween starts from there.
    // Creating a tween while others are being updated must work, and the new one must not move in
    // the same frame.
    Tweens::To(get, set, 50.0f, 0.1f).OnComplete([&] {
        seen.push_back(fov);
        Tweens::To(get, set, 60.0f, 0.5f).OnComplete([&] { seen.push_back(fov); });
    });
    h.Frames(2, 0.05);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(fov, 50.0f); // the second tween moves from the next frame on
    h.RunFor(0.6);
    EXPECT_EQ(seen, (std::vector<float>{50, 60}));
}

TEST_F(Tweening, PunchesReturnExactlyToTheStart) {
    // Mixes positions with rotations, and full with partial elasticity.
    struct Case {
        const char* what;
        bool rotation;
        Vector3 punch;
        float duration;
        int vibrato;
        float elasticity;
    } cases[] = {
        {"cannon recoil", false, {0, 0, -1}, 0.5f, 10, 1},
        {"gun recoil", true, {0, 0, -1}, 0.1f, 10, 1},
        {"soft punch", false, {0.3f, 0.2f, 0}, 0.77f, 7, 0.4f},
        {"big turn", true, {30, 45, 0}, 1.0f, 4, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        t->SetLocalPosition({0.7f, 1.3f, -2.1f});
        t->SetLocalRotation(Quaternion::Euler(10, 200, 5));
        const Vector3 p0 = t->LocalPosition();
        const Quaternion q0 = t->LocalRotation();
        auto tw = c.rotation ? Tweens::PunchRotation(t, c.punch, c.duration, c.vibrato, c.elasticity)
                             : Tweens::PunchPosition(t, c.punch, c.duration, c.vibrato, c.elasticity);
        tw.SetEase(Ease::OutBack); // as the game asks; punch segments keep their own ease
        // An eighth of the way in the target must have left its start; otherwise a punch that did
        // nothing would pass the checks below.
        h.Frame(c.duration / 8);
        bool moved = c.rotation ? Quaternion::Angle(t->LocalRotation(), q0) > 0.01f
                                : !Vector3::Approximately(t->LocalPosition(), p0, 1e-3f);
        EXPECT_TRUE(moved);
        h.RunFor(c.duration + 0.05);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_EQ(t->LocalPosition(), p0);
        const Quaternion q = t->LocalRotation();
        // Compares the components themselves: the negated quaternion is the same rotation but
        // would not be the same value.
        EXPECT_TRUE(q.x == q0.x && q.y == q0.y && q.z == q0.z && q.w == q0.w);
    }
}

TEST_F(Tweening, ShakeStaysNearTheStartAndReturnsToIt) {
    Random::InitState(3);
    t->SetLocalPosition({1, 2, 3});
    // The microwave: 1.5 s, strength 0.5, 30 vibrato, randomness 90, fading out.
    bool done = false;
    Tweens::ShakePosition(t, 1.5f, 0.5f, 30, 90, false, true).OnComplete([&] { done = true; });
    float farthest = 0;
    // The frame limit ends the loop even if the shake never completes.
    for (int i = 0; i < 100 && !done; ++i) {
        h.Frame();
        farthest = std::max(farthest, Vector3::Distance(t->LocalPosition(), {1, 2, 3}));
    }
    EXPECT_TRUE(done);
    EXPECT_GT(farthest, 0.05f);
    // The strength applies to each axis, so the longest offset is the diagonal: 0.5 * sqrt(3),
    // about 0.866.
    EXPECT_LE(farthest, 0.5f * 1.7320508f + 1e-4f);
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 2, 3));

    // With snapping on, positions are rounded to whole numbers.
    Tweens::ShakePosition(t, 0.5f, 3.0f, 10, 90, true).SetUpdate(true);
    h.Frame(0.1);
    Vector3 p = t->LocalPosition();
    EXPECT_TRUE(p.x == std::round(p.x) && p.y == std::round(p.y) && p.z == std::round(p.z)); // snapping
}

TEST_F(Tweening, LookAtEndsFacingThePointReadWhenItStarts) {
    t->SetPosition({0, 0, -10});
    // The target is a point, not a direction, so the expected facing is the point minus the
    // position.
    Tweens::LookAt(t, {0, 1, 0}, 0.1f);
    h.RunFor(0.2);
    Vector3 toPoint = (Vector3(0, 1, 0) - Vector3(0, 0, -10)).Normalized();
    EXPECT_LT(Vector3::Angle(t->Forward(), toPoint), 0.05f);

    t->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Tweens::LocalRotate(t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
    // Linear and halfway through 0.5 s, so 45 of the 90 degrees remain.
    h.RunFor(0.25);
    EXPECT_NEAR(Quaternion::Angle(t->LocalRotation(), Quaternion::identity()), 45.0f, 0.5f);
    h.RunFor(0.3);
    EXPECT_EQ(t->LocalRotation(), Quaternion::identity());
}

TEST_F(Tweening, KillByTargetAndRelativeEnds) {
    Tweens::LocalMove(t, {5, 0, 0}, 1);
    Tweens::Scale(t, 2, 1);
    GameObject* other = GameObject::Create("other");
    auto keep = Tweens::Scale(other->GetTransform(), 2, 1);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Returns how many it ended: the move and the scale on t. The tween on the other transform
    // must go on.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(keep.IsActive());

    t->SetLocalPosition({1, 1, 1});
    // The end is taken as an offset from the start: (1, 1, 1) + (0, 2, 0) = (1, 3, 1).
    Tweens::LocalMove(t, {0, 2, 0}, 0.2f).SetRelative();
    h.RunFor(0.3);
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 3, 1));
}

TEST_F(Tweening, DelayedCallsCountRealTimeByDefaultAndDieWithTheirLink) {
    // With game time stopped, only calls that count real time can come due.
    Time::SetTimeScale(0);
    std::vector<std::string> log;
    GameObject* screen = GameObject::Create("screen");
    Tweens::DelayedCall(1.0f, [&] { log.push_back("real"); });
    Tweens::DelayedCall(1.0f, [&] { log.push_back("game"); }, false);
    Tweens::DelayedCall(1.0f, [&] { log.push_back("linked"); }, true, screen);
    int cancelled = Tweens::DelayedCall(0.5f, [&] { log.push_back("cancelled"); });
    // Cancelled by its id before any frame has run.
    Tweens::KillDelayedCall(cancelled);
    // Half of the linked call's second. Its screen is destroyed before it comes due, so it must
    // never run.
    h.RunFor(0.5);
    Destroy(screen);
    h.RunFor(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
}

TEST_F(Tweening, WidgetTweensTouchOnlyWhatTheyName) {
    RectTransform* rect = RectTransform::CreateObject("Panel");
    auto* group = rect->GetGameObject()->AddComponent<CanvasGroup>();
    auto* image = rect->GetGameObject()->AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    UiTweens::Fade(group, 0, 0.2f).SetUpdate(true);
    UiTweens::Fade(image, 0.5f, 0.2f);
    // OutBack goes past the target on the way, yet has to finish exactly on it.
    UiTweens::AnchorPos(rect, {100, -50}, 0.2f).SetEase(Ease::OutBack);
    UiTweens::FillAmount(image, 0.25f, 0.2f);
    h.RunFor(0.25);
    EXPECT_EQ(group->Alpha(), 0.0f);
    // The group's fade runs on the same object and must not change the image's alpha.
    EXPECT_EQ(image->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.5f)); // the alpha only
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(100, -50));
    EXPECT_EQ(image->FillAmount(), 0.25f);
    UiTweens::GraphicColor(image, Color::black(), 0.1f);
    h.RunFor(0.15);
    EXPECT_EQ(image->GetColor(), Color::black());
}

// No Harness here, so there is no engine to run tweens. Chained calls must still work on the
// handle, so callers need no check of their own.
TEST(TweensWithoutEngine, ReturnInertHandles) {
    float v = 0;
    auto tw = Tweens::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::OutBack).SetDelay(1);
    EXPECT_FALSE(tw.IsActive());
    // Completing an inert tween must not write its end value, so v stays 0.
    tw.Kill(true);
    EXPECT_EQ(v, 0.0f);
    // 0 is the id for "nothing scheduled".
    EXPECT_EQ(Tweens::DelayedCall(1, [] {}), 0);
}

} // namespace
