/*
 * Drives the show and hide animations frame by frame and reads back the alpha, scale or position
 * they leave, along with when and how often they call back. Quiet makes components that move only
 * on request, and TimeUntil measures how long a request takes to finish. SimpleAnimObject is
 * tested as the front for all animations on one object, and the Sequence fixture builds on that by
 * chaining such objects through a runner. Times are compared with a tolerance or on either side of
 * the expected moment, because an end is noticed only at a frame boundary.
 */
#include "Tessarine/SimpleAnimation/SimpleAnimFade.h"
#include "Tessarine/SimpleAnimation/SimpleAnimObject.h"
#include "Tessarine/SimpleAnimation/SimpleAnimScale.h"
#include "Tessarine/SimpleAnimation/SimpleAnimSequenceRunner.h"
#include "Tessarine/SimpleAnimation/SimpleAnimSlideRelative.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/testing/Harness.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace Tessarine::SimpleAnimation;

namespace {

class SimpleAnim : public ::testing::Test {
protected:
    // An animated object that neither hides at creation nor shows by itself, so each test
    // drives it alone.
    template <class T>
    T* Quiet(GameObject* go) {
        auto* a = go->AddComponent<T>();
        a->SetHideOnAwake(false);
        // Has to be set before the next frame, since by default the show starts there and would
        // run into the test's own request.
        a->SetTriggerAnim(TimeTriggerAnim::NotSet);
        return a;
    }
    // Real time until `done` holds, in 1/100 s frames.
    double TimeUntil(const bool& done, double max = 2) {
        // `done` is a reference to the flag a callback sets, so it changes while frames run. It is
        // checked before each frame: an already finished request gives 0, and one that never ends
        // gives about `max` instead of hanging the test.
        double t = 0;
        while (!done && t < max) {
            h.Frame(0.01);
            t += 0.01;
        }
        return t;
    }
    Harness h;
};

TEST_F(SimpleAnim, FadeJumpsToStartAndReachesEndAfterItsDurationCallingBackOnce) {
    auto* go = GameObject::Create("Panel");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* fade = Quiet<SimpleAnimFade>(go);
    int calls = 0;
    bool done = false;
    fade->Show([&] { ++calls; done = true; }, false);
    // No frame has run yet, so the start value must be applied inside Show itself.
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    double t = TimeUntil(done);
    // 0.385 is the duration the fade has when none is set. In 0.01 s frames the first boundary
    // past it is 0.39, within the tolerance.
    EXPECT_NEAR(t, 0.385, 0.015);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    // Ten further frames give a repeated callback the chance to show up in `calls`.
    h.Frames(10);
    EXPECT_EQ(calls, 1);

    // A zero duration still takes 0.1 s.
    fade->SetTimeDuration(0);
    done = false;
    fade->Show([&] { done = true; }, false);
    EXPECT_NEAR(TimeUntil(done), 0.1, 0.015);
}

TEST_F(SimpleAnim, ScaleHideDurationFollowsTheShowOrIsInstantAtZero) {
    auto* go = GameObject::Create("Badge");
    auto* scale = Quiet<SimpleAnimScale>(go);
    scale->SetTimeDuration(0.3f);
    bool done = false;
    scale->Hide([&] { done = true; }, false);
    EXPECT_NEAR(TimeUntil(done), 0.3, 0.015) << "hideAnimDuration -1 uses timeDuration";
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 0);

    // Brings the scale back to 1 without frames, so the instant hide below has something to
    // change.
    scale->Show(true);
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().y, 1);
    // Zero is a value of its own here, unlike the default -1 that falls back to timeDuration: the
    // hide completes inside the call.
    scale->SetHideAnimDuration(0);
    done = false;
    scale->Hide([&] { done = true; }, false);
    EXPECT_TRUE(done) << "instant, callback at once";
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().z, 0);
}

TEST_F(SimpleAnim, RelativeSlideMovesFromWhereTheElementStood) {
    auto* rect = RectTransform::CreateObject("Card");
    rect->SetAnchoredPosition({100, 0});
    auto* slide = Quiet<SimpleAnimSlideRelative>(rect->GetGameObject());
    // Both positions are offsets from where the card stood: it starts at (100, 0) + (0, -50) =
    // (100, -50) and ends at (100, 0) + (0, 0) = (100, 0).
    slide->SetPosStart({0, -50});
    slide->SetPosEnd({0, 0});
    bool done = false;
    slide->Show([&] { done = true; }, false);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -50);
    TimeUntil(done);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);
    // A second round measures from the same place, not from where the first ended.
    slide->Hide(true);
    slide->Show(true);
    // Were the base read again after the hide, any offset the hide left would be added to the end
    // position.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);
}

TEST_F(SimpleAnim, DefaultsHideAtCreationAndShowAtTheFirstFrameInGameTime) {
    auto* go = GameObject::Create("Pop");
    go->AddComponent<SimpleAnimScale>();
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 0) << "hidden on creation";
    Time::SetTimeScale(0);
    // A full second of frames passes with game time at zero, so an animation on real time would
    // have grown by now.
    h.RunFor(1);
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 0) << "game time is frozen";
    Time::SetTimeScale(1);
    h.RunFor(0.5);
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 1);
}

TEST_F(SimpleAnim, ObjectCallsBackOncePerEnabledAnimationAndOnceWithNone) {
    auto* go = GameObject::Create("Two");
    go->AddComponent<CanvasGroup>();
    Quiet<SimpleAnimFade>(go);
    // 0.2 s against the fade's default 0.385 s puts the two ends in different windows: one
    // callback by 0.25 s, both by 0.5 s.
    Quiet<SimpleAnimScale>(go)->SetTimeDuration(0.2f);
    auto* obj = go->AddComponent<SimpleAnimObject>();
    int calls = 0;
    obj->Show([&] { ++calls; }, false);
    // The flag turns true when the show is requested, not when the animations end.
    EXPECT_TRUE(obj->HasShown());
    h.RunFor(0.25);
    EXPECT_EQ(calls, 1) << "the scale ended first";
    h.RunFor(0.25);
    EXPECT_EQ(calls, 2);
    obj->Hide(true);
    EXPECT_FALSE(obj->HasShown());
    // The object reports the fade's 0.385 s rather than the scale's 0.2 s.
    EXPECT_FLOAT_EQ(obj->TimeDuration(), 0.385f);

    auto* bare = GameObject::Create("Bare")->AddComponent<SimpleAnimObject>();
    calls = 0;
    // With no animation to wait for, the callback still comes, and inside the call, so a caller
    // that continues from it is not left hanging. The error names the object.
    bare->Show([&] { ++calls; }, false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.Log().Contains("Bare Show failed, there is no Simple Anim component", LogType::Error));
    bare->Hide([&] { ++calls; }, false);
    EXPECT_TRUE(h.Log().Contains("Bare Hide failed, there is no Simple Anim component", LogType::Error));
    EXPECT_EQ(bare->GetAnimBase(), nullptr);

    // All animations disabled: nothing logged, nothing called back.
    auto* off = GameObject::Create("Off");
    // A disabled animation still counts as present, so the missing-component error is not logged.
    // A caller must not wait for the callback in this state.
    Quiet<SimpleAnimScale>(off)->SetEnabled(false);
    auto* offObj = off->AddComponent<SimpleAnimObject>();
    // Drops the two errors logged for Bare, which the count below would otherwise include.
    h.Log().Clear();
    calls = 0;
    offObj->Show([&] { ++calls; }, false);
    h.RunFor(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.Log().Count(LogType::Error), 0);
}

TEST_F(SimpleAnim, FadeWithoutGroupFailsThatRequestButStillEnds) {
    auto* fade = Quiet<SimpleAnimFade>(GameObject::Create("NoGroup"));
    bool done = false;
    fade->Show([&] { done = true; }, false);
    // Checked without running a frame: the failed request calls back from within Show.
    EXPECT_TRUE(done);
    EXPECT_TRUE(h.Log().ContainsSubstring("has no CanvasGroup"));
}

// Adds builders for sequence tests. Every target carries one quiet scale animation, so its
// HasShown changes only through a runner's steps or the test's own calls.
class Sequence : public SimpleAnim {
protected:
    SimpleAnimObject* Target(const char* name, float duration) {
        auto* go = GameObject::Create(name);
        Quiet<SimpleAnimScale>(go)->SetTimeDuration(duration);
        return go->AddComponent<SimpleAnimObject>();
    }
    // Fills in every field whatever the type: a Wait passes a null target and uses `wait`, while a
    // Show passes a target and leaves `wait` at 0.
    static SimpleAnimSequence Step(SimpleAnimSequence::Type type, SimpleAnimObject* target, float wait = 0) {
        SimpleAnimSequence s;
        s.SetSequenceType(type);
        s.SetTargetObject(target);
        s.SetWaitDuration(wait);
        return s;
    }
    SimpleAnimSequenceRunner* Runner(std::vector<SimpleAnimSequence> show) {
        auto* r = Quiet<SimpleAnimSequenceRunner>(GameObject::Create("Runner"));
        // Only the show list is set; the hide list stays empty, which the empty-list check relies
        // on.
        r->SetShowSequences(std::move(show));
        return r;
    }
};

TEST_F(Sequence, StepsRunInOrderWithWaitsAndTheLastCarriesTheCallback) {
    auto* a = Target("A", 0.2f);
    auto* b = Target("B", 0.2f);
    using T = SimpleAnimSequence::Type;
    // Steps do not wait for the animation before them: A starts at 0, the wait runs alongside it,
    // B starts at 0.5 s and ends at 0.7 s. The checks fall at 0.45, 0.55 and 0.8 s.
    auto* runner = Runner({Step(T::Show, a), Step(T::Wait, nullptr, 0.5f), Step(T::Show, b)});
    bool done = false;
    runner->Show([&] { done = true; }, false);
    EXPECT_TRUE(a->HasShown());
    EXPECT_FALSE(b->HasShown());
    h.RunFor(0.45);
    EXPECT_FALSE(b->HasShown());
    h.RunFor(0.1);
    EXPECT_TRUE(b->HasShown()) << "0.5 s after A";
    EXPECT_FALSE(done);
    h.RunFor(0.25);
    EXPECT_TRUE(done) << "when B's animation ends";

    a->Hide(true);
    b->Hide(true);
    done = false;
    // Instant this time: both targets were hidden again above, and everything must be shown and
    // called back before the call returns.
    runner->Show([&] { done = true; }, true);
    EXPECT_TRUE(a->HasShown());
    EXPECT_TRUE(b->HasShown()) << "waits are skipped";
    EXPECT_TRUE(done);
}

TEST_F(Sequence, EndingOnAWaitCallsBackAfterItAndEmptyListsAtOnce) {
    using T = SimpleAnimSequence::Type;
    // A's animation ends at 0.1 s and the wait at 0.3 s, so the checks at 0.25 and 0.35 s tell
    // which of the two carries the callback.
    auto* runner = Runner({Step(T::Show, Target("A", 0.1f)), Step(T::Wait, nullptr, 0.3f)});
    bool done = false;
    runner->Show([&] { done = true; }, false);
    h.RunFor(0.25);
    EXPECT_FALSE(done);
    h.RunFor(0.1);
    EXPECT_TRUE(done);

    bool hidden = false;
    runner->Hide([&] { hidden = true; }, false);
    EXPECT_TRUE(hidden) << "no hide steps";

    runner->GetGameObject()->SetActive(false);
    done = false;
    runner->Show([&] { done = true; }, false);
    EXPECT_TRUE(done) << "an inactive runner reports the end at once";
}

} // namespace
