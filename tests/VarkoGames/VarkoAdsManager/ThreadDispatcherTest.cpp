// The dispatcher that hands SDK-thread work to the main thread.
#include "VarkoGames/VarkoAdsManager/ThreadDispatcher.h"

#include "platform/core/GameObject.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace platform;

namespace {

TEST(ThreadDispatcherQueue, WorkerActionsRunOnTheMainThreadNextFrameInOrder) {
    Harness h;
    // The dispatcher is created on the main thread first, so the worker finds an existing object
    // and only adds to its queue.
    ThreadDispatcher::Instance();
    std::vector<int> ran;
    std::vector<std::thread::id> on;
    std::thread worker([&] {
        // The loop number is captured by value, so each action carries its own. By reference, all
        // three would read a variable that is gone when they run.
        for (int i = 1; i <= 3; ++i)
            ThreadDispatcher::ExecuteOnMainThread([&ran, &on, i] {
                ran.push_back(i);
                on.push_back(std::this_thread::get_id());
            });
    });
    // Joined before the check, so all three actions are queued by then. None may have run yet,
    // because no frame has passed.
    worker.join();
    EXPECT_TRUE(ran.empty());
    h.Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(on, std::vector<std::thread::id>(3, std::this_thread::get_id()));

    // Re-posted while draining: the same frame.
    ThreadDispatcher::ExecuteOnMainThread([&] { ThreadDispatcher::ExecuteOnMainThread([&] { ran.push_back(4); }); });
    h.Frame();
    EXPECT_EQ(ran.back(), 4);

    // A null action is refused, naming the parameter, and the queue is left as it was.
    try {
        // The refusal has to come at the call, where the caller can still be identified, and not
        // later when the queue is drained.
        ThreadDispatcher::ExecuteOnMainThread(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "action");
    }
    EXPECT_EQ(ThreadDispatcher::Pending(), 0u);
}

TEST(ThreadDispatcherQueue, ManyThreadsPostingWhileItDrainsLoseNothing) {
    Harness h;
    ThreadDispatcher::Instance();
    constexpr int THREADS = 4, EACH = 500;
    // Holds the workers in a loop until all are started, so their posts overlap with each other
    // and with the draining frames.
    std::atomic<bool> go{false};
    // A plain int is enough because the actions run on the main thread only. The workers queue the
    // increments but do not perform them.
    int ran = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t)
        workers.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < EACH; ++i) ThreadDispatcher::ExecuteOnMainThread([&ran] { ++ran; });
        });
    go = true;
    for (int f = 0; f < 20; ++f) h.Frame(); // drains while they post
    for (auto& w : workers) w.join();
    // Joining guarantees that no more posts will come, and this last frame takes whatever arrived
    // after the twentieth. The total must be 4 times 500, or 2000.
    h.Frame();
    EXPECT_EQ(ran, THREADS * EACH);
}

TEST(ThreadDispatcherQueue, FoundOrMadeOnceAndPersistent) {
    Harness h;
    ThreadDispatcher* made = ThreadDispatcher::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject()->Name(), "ThreadDispatcher");
    // Living in the scene that is kept across loads means a scene change does not take the queue
    // with it.
    EXPECT_EQ(made->GetGameObject()->GetScene(), h.GetEngine().DontDestroyScene());
    EXPECT_EQ(ThreadDispatcher::Instance(), made);
}

} // namespace
