#include "platform/core/PendingIo.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Debug.h"

using platform::PendingIo;
using SteadyClock = std::chrono::steady_clock;

namespace {
double SecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}
} // namespace

// Timing bounds here are deliberately loose: the tests check what WaitAll waited for, not how fast.

TEST(PendingIo, WaitAllReturnsOnlyAfterAWorkerEndsItsToken) {
    platform::LogCapture log;
    std::atomic<bool> ended{false};
    // A bystander that times out early must not cut the wait for the one still in time.
    auto bystander = PendingIo::Begin("bystander", 0.01);
    auto token = PendingIo::Begin("config fetch", 30.0);
    EXPECT_EQ(PendingIo::ActiveCount(), 2);

    const auto start = SteadyClock::now();
    std::thread worker([&ended, t = std::move(token)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = true;
        t.End();
    });
    PendingIo::WaitAll();
    EXPECT_TRUE(ended.load());
    EXPECT_LT(SecondsSince(start), 10.0);
    worker.join();

    EXPECT_EQ(PendingIo::ActiveCount(), 1);
    EXPECT_TRUE(log.ContainsSubstring("'bystander' still running"));
    EXPECT_FALSE(log.ContainsSubstring("config fetch"));
}

TEST(PendingIo, WaitAllGivesUpOnATokenAtItsOwnTimeout) {
    platform::LogCapture log;
    const auto start = SteadyClock::now();
    auto token = PendingIo::Begin("dependency check", 0.1);
    PendingIo::WaitAll();
    EXPECT_GE(SecondsSince(start), 0.1);
    EXPECT_LT(SecondsSince(start), 10.0);

    // Still in flight, but it holds nothing any more and is reported once.
    EXPECT_EQ(PendingIo::ActiveCount(), 1);
    PendingIo::WaitAll();
    EXPECT_EQ(log.Count(platform::LogType::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring("'dependency check' still running after its 0.1 s time-out"));
    token.End();
    EXPECT_EQ(PendingIo::ActiveCount(), 0);
}

TEST(PendingIo, TokensEndOnceWhetherEndedMovedOrDestroyed) {
    {
        auto a = PendingIo::Begin("a", 30.0);
        PendingIo::Token b = std::move(a);
        EXPECT_FALSE(a.Active());
        EXPECT_TRUE(b.Active());
        EXPECT_EQ(PendingIo::ActiveCount(), 1);

        auto c = PendingIo::Begin("c", 30.0);
        c = std::move(b); // ends what c held
        EXPECT_EQ(PendingIo::ActiveCount(), 1);
        c.End();
        c.End();
        EXPECT_EQ(PendingIo::ActiveCount(), 0);

        auto d = PendingIo::Begin("d", 30.0);
        EXPECT_EQ(PendingIo::ActiveCount(), 1);
    }
    EXPECT_EQ(PendingIo::ActiveCount(), 0);
    // Nothing in flight: no wait at all.
    PendingIo::WaitAll();
}
