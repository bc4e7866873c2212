/*
 * Checks a process-wide queue that takes actions posted from several threads and runs them on the
 * thread that calls Drain. The queue is static state, so the fixture clears it before and after
 * each test. Each test posts actions that note their own run in local variables, then compares
 * those notes with the counts from Drain and Pending.
 */
#include "platform/core/MainThreadQueue.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Debug.h"

using platform::MainThreadQueue;

namespace {
class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::Clear(); }
    void TearDown() override { MainThreadQueue::Clear(); }
};
} // namespace

TEST_F(MainThreadQueueTest, PostsFromSeveralThreadsRunOnTheDrainingThreadInOrder) {
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 2000;
    const auto mainId = std::this_thread::get_id();
    // Touched only by the actions, so only by the draining thread.
    std::vector<int> lastSeen(THREADS, -1);
    int ran = 0, offThread = 0, outOfOrder = 0;
    std::atomic<int> posted{0};

    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t) {
        // t is captured by value, as the loop moves on while the thread is starting.
        workers.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i) {
                // t and i are copied for the same reason: the action may run long after this
                // iteration is over. The counters are locals of the test and outlive the queue's
                // use of them.
                MainThreadQueue::Post([&, t, i] {
                    ++ran;
                    if (std::this_thread::get_id() != mainId) ++offThread;
                    // Order is checked per posting thread, since nothing fixes the order between
                    // threads. From -1 the next expected value is 0, then 1; a lost or doubled
                    // action shows up here as well.
                    if (i != lastSeen[t] + 1) ++outOfOrder;
                    lastSeen[t] = i;
                });
                // Raised only after Post has returned, so a count of 8 * 2000 = 16000 means that
                // each action is queued or has already run.
                posted.fetch_add(1);
            }
        });
    }
    // Drain while the workers are still posting, as the frame loop does.
    while (posted.load() < THREADS * PER_THREAD)
        MainThreadQueue::Drain();
    for (auto& w : workers)
        w.join();
    // The loop can end with actions posted after its last Drain; this one picks them up.
    MainThreadQueue::Drain();

    EXPECT_EQ(ran, THREADS * PER_THREAD);
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(MainThreadQueue::Pending(), 0);
}

TEST_F(MainThreadQueueTest, ActionsPostedWhileDrainingRunOnTheNextDrain) {
    std::vector<std::string> calls;
    MainThreadQueue::Post([&] {
        calls.push_back("first");
        MainThreadQueue::Post([&] { calls.push_back("reposted"); });
    });
    MainThreadQueue::Post([&] { calls.push_back("second"); });
    EXPECT_EQ(MainThreadQueue::Pending(), 2);

    // Two, not three: the action posted by the first one is left for the next call, so an action
    // that reposts itself cannot keep Drain going for ever.
    EXPECT_EQ(MainThreadQueue::Drain(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(MainThreadQueue::Pending(), 1);
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    EXPECT_EQ(calls.back(), "reposted");
    EXPECT_EQ(MainThreadQueue::Drain(), 0);
}

TEST_F(MainThreadQueueTest, ThrowingActionIsLoggedAndTheRestStillRun) {
    platform::LogCapture log;
    int ran = 0;
    MainThreadQueue::Post([] { throw std::runtime_error("socket closed"); });
    MainThreadQueue::Post([&] { ++ran; });
    // The action that threw counts as run, so the result is 2 while ran is only 1.
    EXPECT_EQ(MainThreadQueue::Drain(), 2);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.Count(platform::LogType::Exception), 1);
    EXPECT_TRUE(log.ContainsSubstring("socket closed"));
}

TEST_F(MainThreadQueueTest, ClearDropsWhatHasNotRun) {
    int ran = 0;
    MainThreadQueue::Post([&] { ++ran; });
    MainThreadQueue::Clear();
    EXPECT_EQ(MainThreadQueue::Pending(), 0);
    EXPECT_EQ(MainThreadQueue::Drain(), 0);
    EXPECT_EQ(ran, 0);
}
