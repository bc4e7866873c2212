/*
 * Runs coroutines and delayed calls against a simulated frame loop. A test starts work on a
 * component, advances the harness by frames or seconds, then compares the strings or counters the
 * work left behind, so order and timing are both checked. A routine runs to its first wait inside
 * StartRoutine itself; what follows a wait needs the harness to advance. The fixture builds a new
 * harness and owner object for each test.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct Owner : Component {
    std::vector<std::string> log;
    bool flag = false;
    bool destroyedLocal = false;

    // Stamps are real time in tenths of a second, rounded by adding 0.5 before the cast, so 1.0 s
    // logs as 10. The real wait starts only when the game wait has ended, so the durations add up:
    // 1.0 and 1.0 give 10 and 20.
    Routine Waits(double game, double real) {
        log.push_back("begin");
        co_await WaitForSeconds(game);
        log.push_back("game@" + std::to_string(static_cast<int>(Time::RealtimeSinceStartup() * 10 + 0.5)));
        co_await WaitForSecondsRealtime(real);
        log.push_back("real@" + std::to_string(static_cast<int>(Time::RealtimeSinceStartup() * 10 + 0.5)));
    }
    Routine Inner() {
        log.push_back("inner.begin");
        co_await NextFrame();
        log.push_back("inner.end");
    }
    Routine Outer() {
        log.push_back("outer.begin");
        co_await Inner();
        log.push_back("outer.after");
        co_await WaitUntil([this] { return flag; });
        log.push_back("outer.end");
    }
    Routine Forever() {
        struct Guard {
            bool* out;
            ~Guard() { *out = true; }
        } g{&destroyedLocal};
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine Frames() {
        log.push_back("f" + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        log.push_back("f" + std::to_string(Time::FrameCount()));
        co_await EndOfFrame();
        log.push_back("eof" + std::to_string(Time::FrameCount()));
    }
};

class Routines : public ::testing::Test {
protected:
    // Members initialise in declaration order, so h has to stay above o, whose initialiser already
    // creates a game object.
    Harness h;
    Owner* o = GameObject::Create("o")->AddComponent<Owner>();
};

TEST_F(Routines, RunSynchronouslyToFirstWaitThenResumeOnTheirClocks) {
    o->StartRoutine(o->Waits(1.0, 1.0));
    EXPECT_EQ(o->log, (std::vector<std::string>{"begin"}));
    h.RunFor(3.0, 0.1);
    EXPECT_EQ(o->log, (std::vector<std::string>{"begin", "game@10", "real@20"}));
}

TEST_F(Routines, RealTimeWaitsIgnoreTimeScaleZeroWhileGameWaitsFreeze) {
    Time::SetTimeScale(0);
    auto* other = GameObject::Create("b")->AddComponent<Owner>();
    o->StartRoutine(o->Waits(0.5, 0)); // game wait first: frozen
    // A static function gets the component as a parameter, which is copied into the coroutine
    // frame. A capturing lambda would keep its captures in the closure object, which may be gone
    // when the wait ends.
    struct RealOnly {
        static Routine Run(Owner* w) {
            co_await WaitForSecondsRealtime(0.5);
            w->log.push_back("real-done");
        }
    };
    other->StartRoutine(RealOnly::Run(other));
    h.RunFor(1.0, 0.1);
    EXPECT_EQ(o->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(other->log, (std::vector<std::string>{"real-done"}));
    Time::SetTimeScale(1);
    h.RunFor(1.0, 0.1);
    EXPECT_EQ(o->log.size(), 3u);
}

TEST_F(Routines, NestedRoutineResumesItsCallerAndWaitUntilChecksEachFrame) {
    o->StartRoutine(o->Outer());
    EXPECT_EQ(o->log, (std::vector<std::string>{"outer.begin", "inner.begin"}));
    // One frame covers both levels: Inner ends and Outer continues in the same step, then stops at
    // the false flag.
    h.Frame();
    EXPECT_EQ(o->log.back(), "outer.after");
    h.Frames(3);
    EXPECT_EQ(o->log.back(), "outer.after");
    o->flag = true;
    h.Frame();
    EXPECT_EQ(o->log.back(), "outer.end");
    EXPECT_EQ(h.GetEngine().GetScheduler().RunningCount(), 0);
}

TEST_F(Routines, NextFrameAndEndOfFrameOrdering) {
    h.Frame();
    o->StartRoutine(o->Frames());
    h.Frame();
    // The start comes after one frame, hence f1. The next frame serves both waits, NextFrame first
    // and EndOfFrame later in that same frame.
    EXPECT_EQ(o->log, (std::vector<std::string>{"f1", "f2", "eof2"}));
}

TEST_F(Routines, StopByHandleAndDeathWithOwner) {
    struct Case {
        const char* name;
        std::function<void(Owner*, RoutineHandle)> kill;
    };
    const Case cases[] = {
        {"stop by handle", [](Owner* w, RoutineHandle hd) { w->StopRoutine(hd); }},
        {"stop all", [](Owner* w, RoutineHandle) { w->StopAllRoutines(); }},
        {"owner deactivated", [](Owner* w, RoutineHandle) { w->GetGameObject()->SetActive(false); }},
        {"parent deactivated",
         [](Owner* w, RoutineHandle) { w->GetTransform()->Parent()->GetGameObject()->SetActive(false); }},
        {"owner destroyed", [](Owner* w, RoutineHandle) { Destroy(w->GetGameObject()); }},
        {"component destroyed", [](Owner* w, RoutineHandle) { Destroy(w); }},
    };
    for (auto& c : cases) {
        auto* parent = GameObject::Create("parent");
        auto* w = GameObject::Create("w")->AddComponent<Owner>();
        w->GetTransform()->SetParent(parent->GetTransform());
        // Lives outside the component so it can be read after the owner is destroyed. The loop has
        // no exit, so the guard sets it only when the suspended coroutine's frame is destroyed.
        bool destroyedLocal = false;
        struct Ticker {
            static Routine Run(std::vector<std::string>* log, bool* destroyed) {
                struct Guard {
                    bool* out;
                    ~Guard() { *out = true; }
                } g{destroyed};
                for (;;) {
                    log->push_back("tick");
                    co_await NextFrame();
                }
            }
        };
        auto* log = &w->log;
        auto handle = w->StartRoutine(Ticker::Run(log, &destroyedLocal));
        h.Frames(2);
        size_t ticks = w->log.size();
        // One tick from the start itself plus one for each of the two frames.
        EXPECT_EQ(ticks, 3u) << c.name;
        c.kill(w, handle);
        Ref<Owner> alive(w);
        h.Frames(3);
        // The log is a member of the component, so it is read only while the Ref still finds its
        // owner.
        if (alive) {
            EXPECT_EQ(w->log.size(), ticks) << c.name << ": resumed after its end";
        }
        EXPECT_TRUE(destroyedLocal) << c.name << ": frame not freed";
        EXPECT_FALSE(h.GetEngine().GetScheduler().IsRunning(handle)) << c.name;
        Destroy(parent);
        h.Frame();
    }
}

TEST_F(Routines, InvokeRunsInGameOrRealTimeAndDiesWithItsObject) {
    int game = 0, real = 0, dead = 0;
    o->Invoke([&] { ++game; }, 1.0f);
    o->Invoke([&] { ++real; }, 1.0f, true);
    auto* doomed = GameObject::Create("d")->AddComponent<Owner>();
    doomed->Invoke([&] { ++dead; }, 0.5f);
    Destroy(doomed->GetGameObject());
    Time::SetTimeScale(0.5f);
    // At half speed 1.05 s of real time is 0.525 s of game time: enough for the real timer and for
    // the doomed 0.5 s one, but not for the 1.0 s game timer. The second run brings game time to
    // 1.05 s.
    h.RunFor(1.05, 0.05);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    h.RunFor(1.05, 0.05);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(dead, 0);
}

TEST_F(Routines, StartOnInactiveObjectIsRefused) {
    o->GetGameObject()->SetActive(false);
    auto handle = o->StartRoutine(o->Inner());
    // Calling Inner only creates the coroutine; a refused start never enters its body, so the log
    // stays empty.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(o->log.empty());
}

} // namespace
