#include "platform/sdk/local/TaskThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace platform::sdk;
using namespace std::chrono_literals;

// A job whose work finishes elsewhere keeps the queue behind it, as a blocked worker would.
TEST(TaskThreadTest, AHeldJobKeepsTheJobsBehindItWaitingUntilReleased) {
    TaskThread worker;
    std::promise<std::function<void()>> held;
    std::promise<void> secondRan;
    std::atomic<bool> second{false};
    worker.Post([&] { held.set_value(worker.Hold()); });
    worker.Post([&] {
        second = true;
        secondRan.set_value();
    });
    auto release = held.get_future().get();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(second) << "ran while the first job's work was out";
    release();
    release(); // a second call must not release a later hold
    EXPECT_EQ(secondRan.get_future().wait_for(5s), std::future_status::ready);
}

TEST(TaskThreadTest, DestructionRunsWhatIsQueuedWithoutWaitingForAHold) {
    std::atomic<bool> ran{false};
    std::function<void()> neverReleased;
    {
        TaskThread worker;
        std::promise<void> holding;
        worker.Post([&] {
            neverReleased = worker.Hold();
            holding.set_value();
        });
        worker.Post([&] { ran = true; });
        holding.get_future().wait();
    }
    EXPECT_TRUE(ran);
}
