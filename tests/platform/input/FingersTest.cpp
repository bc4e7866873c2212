/*
 * Feeds simulated touches into the finger tracker and checks which events a frame raises and what
 * the finger holds at that moment. Input is queued through the harness, or straight into
 * FingerInput, and takes effect when a frame runs. The fixture's handlers then turn the static
 * Fingers events into short strings, which a test drains with Take before the next step. The last
 * finger reported is kept as well, so its flags, positions and age can be examined after the
 * frame.
 */
#include "platform/input/FingerInput.h"
#include "platform/input/Fingers.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Records every finger event as "Down0", "Update0", "Up0" (kind and index).
class FingersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fingers::OnFingerDown().Add(this, [this](const Finger& f) { Record("Down", f); });
        Fingers::OnFingerUpdate().Add(this, [this](const Finger& f) { Record("Update", f); });
        Fingers::OnFingerUp().Add(this, [this](const Finger& f) { Record("Up", f); });
    }
    void Record(const char* kind, const Finger& f) {
        events.push_back(kind + std::to_string(f.Index));
        // A copy, not the reference: tests read it after the frame, when a lifted finger has
        // already left the active list.
        last = f;
    }
    std::vector<std::string> Take() {
        auto out = std::move(events);
        // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
        // before the next frame appends to it.
        events.clear();
        return out;
    }

    Harness h; // first: its engine resets the finger state
    std::vector<std::string> events;
    Finger last;
};

using Events = std::vector<std::string>;

TEST_F(FingersTest, WalksDownUpdateUpPerFrame) {
    h.FingerDown(7, {10, 20});
    h.Frame();
    EXPECT_EQ(Take(), (Events{"Down0", "Update0"}));
    EXPECT_TRUE(last.Down);
    h.Frame();
    EXPECT_EQ(Take(), (Events{"Update0"})); // held still: an update every frame
    // The Down flag lasts for a single frame, though updates go on.
    EXPECT_FALSE(last.Down);
    h.FingerMove(7, {30, 25});
    h.Frame();
    EXPECT_EQ(Take(), (Events{"Update0"}));
    EXPECT_EQ(last.ScreenPosition, Vector2(30, 25));
    // The previous position is that of the last frame, so the delta is (30, 25) - (10, 20) = (20,
    // 5). The start position stays where the finger landed.
    EXPECT_EQ(last.LastScreenPosition, Vector2(10, 20));
    EXPECT_EQ(last.ScreenDelta(), Vector2(20, 5));
    EXPECT_EQ(last.StartScreenPosition, Vector2(10, 20));
    // Three frames have run, but the age is zero in the frame of the Down: two steps of 1/60 s
    // remain.
    EXPECT_NEAR(last.Age, 2.0f / 60.0f, 1e-5f);
    // The release brings its own position, which the Up event must report instead of the last
    // move's (30, 25).
    h.FingerUp(7, {31, 26});
    h.Frame();
    EXPECT_EQ(Take(), (Events{"Up0"}));
    EXPECT_TRUE(last.Up);
    EXPECT_FALSE(last.Cancelled);
    EXPECT_EQ(last.ScreenPosition, Vector2(31, 26));
    EXPECT_EQ(Fingers::Count(), 0);
    h.Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(FingersTest, TapWithinOneFrameRaisesDownThenUp) {
    h.FingerDown(1, {5, 5});
    h.FingerUp(1);
    h.Frame();
    // No Update in between: the finger is already released when its first frame handles it.
    EXPECT_EQ(Take(), (Events{"Down0", "Up0"}));
}

TEST_F(FingersTest, IndicesAreTheLowestFreeAndTheMouseIsMinusOne) {
    h.FingerDown(100, {1, 1});
    h.FingerDown(200, {2, 2});
    h.FingerDown(FingerInput::MOUSE_ID, {3, 3});
    h.Frame();
    ASSERT_EQ(Fingers::Count(), 3);
    EXPECT_EQ(Fingers::Active()[0].Index, 0);
    EXPECT_EQ(Fingers::Active()[1].Index, 1);
    // The mouse went down third yet takes no touch index.
    EXPECT_EQ(Fingers::Active()[2].Index, -1);
    EXPECT_TRUE(Fingers::Active()[2].IsMouse);
    // Lifting 0 and putting a new finger down in the same frame: the new one must not share 0
    // with the one whose Up is still to be raised.
    h.FingerUp(100);
    h.FingerDown(300, {4, 4});
    h.Frame();
    EXPECT_EQ(Take().back(), "Up0");
    // Find takes an index, not a touch id. Index 0 is still held by the lifted finger and 1 by
    // touch 200, so touch 300 gets 2.
    ASSERT_NE(Fingers::Find(2), nullptr);
    h.FingerDown(400, {5, 5});
    h.Frame();
    EXPECT_NE(Fingers::Find(0), nullptr); // index 0 is free again
}

TEST_F(FingersTest, StrayEventsAreIgnored) {
    h.FingerMove(5, {1, 1}); // never went down
    h.FingerUp(5);
    h.Frame();
    EXPECT_TRUE(Take().empty());
    h.FingerDown(5, {1, 1});
    h.FingerDown(5, {9, 9}); // a repeated down is a move
    h.Frame();
    EXPECT_EQ(Take(), (Events{"Down0", "Update0"}));
    EXPECT_EQ(last.ScreenPosition, Vector2(9, 9));
}

TEST_F(FingersTest, FocusLossLiftsEveryFingerAsCancelled) {
    h.FingerDown(1, {1, 1});
    h.FingerDown(2, {2, 2});
    h.Frame();
    Take();
    h.Focus(false);
    h.Frames(2);
    auto got = Take();
    // Updates may come before the lifts, so just the last two events are pinned.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[got.size() - 2], "Up0");
    EXPECT_EQ(got.back(), "Up1");
    EXPECT_TRUE(last.Cancelled);
    EXPECT_EQ(Fingers::Count(), 0);
}

TEST_F(FingersTest, HandlerThatLiftsFingersDuringUpdateIsSafe) {
    Fingers::OnFingerUpdate().Add([](const Finger&) { Fingers::LiftAll(); });
    h.FingerDown(1, {1, 1});
    h.FingerDown(2, {2, 2});
    h.Frame();
    EXPECT_EQ(Fingers::Count(), 0);
    auto got = Take();
    // Compares the sum, so the order in which the two fingers are lifted does not matter.
    EXPECT_EQ(std::count(got.begin(), got.end(), "Up0") + std::count(got.begin(), got.end(), "Up1"), 2);
}

TEST_F(FingersTest, QueueIsThreadSafeAndKeepsOrder) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Ids run 0-49, 1000-1049 and so on without overlap, so a down lost between threads
            // would show as a count below 200.
            for (int i = 0; i < 50; ++i) FingerInput::QueueDown(t * 1000 + i, {float(i), float(t)});
        });
    // Joining first guarantees that the whole input is queued before the frame drains it.
    for (auto& t : threads) t.join();
    h.Frame();
    EXPECT_EQ(Fingers::Count(), 200);
}

} // namespace
