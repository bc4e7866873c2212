#include "platform/core/Event.h"
#include "platform/core/EventBus.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using platform::Event;
using platform::EventBus;

TEST(Event, CallsHandlersInRegistrationOrderWithTheArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    event.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Add(nullptr); // an empty handler is refused, not called
    EXPECT_EQ(event.Count(), 2);
    event.Invoke(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(Event, HandlerAddedDuringInvokeRunsFromTheNextInvoke) {
    Event<> event;
    std::vector<std::string> calls;
    event.Add([&] {
        calls.push_back("first");
        // Enough additions to grow the storage while this handler runs; it reads its
        // captures afterwards, so a moved handler would show up under a sanitizer.
        for (int i = 0; i < 200; ++i)
            event.Add([] {});
        event.Add([&] { calls.push_back("late"); });
        calls.push_back("first done");
    });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first done"}));
    calls.clear();

    // The first handler adds again, and again those wait.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first done", "late"}));
    EXPECT_EQ(event.Count(), 1 + 2 * 201);
}

TEST(Event, HandlerRemovedDuringInvokeIsNotCalledAfterwards) {
    Event<> event;
    std::vector<int> calls;
    int third = 0;
    int self = 0;
    event.Add([&] { calls.push_back(1); });
    self = event.Add([&] {
        calls.push_back(2);
        event.Remove(self);  // removing the running handler is fine
        event.Remove(third); // one not reached yet is skipped
    });
    third = event.Add([&] { calls.push_back(3); });
    event.Add([&] { calls.push_back(4); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(event.Count(), 2);

    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
    event.Remove(9999); // unknown ids are ignored
    EXPECT_EQ(event.Count(), 2);
}

TEST(Event, ClearDuringInvokeStopsTheRestAndNestedInvokesFollowTheSameRules) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Add([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        if (depth == 0) event.Invoke(1); // re-raised from a handler
    });
    event.Add([&](int depth) {
        calls.push_back("b" + std::to_string(depth));
        if (depth == 1) event.Clear();
    });
    event.Add([&](int depth) { calls.push_back("c" + std::to_string(depth)); });
    event.Invoke(0);
    // The inner Invoke clears; neither it nor the outer one calls anything after that.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1"}));
    EXPECT_EQ(event.Count(), 0);

    calls.clear();
    event.Add([&](int) { calls.push_back("new"); });
    event.Invoke(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST(Event, KeyedRemoveDropsEveryHandlerOfThatSubscriber) {
    Event<> event;
    int owner = 0, other = 0;
    std::vector<std::string> calls;
    event.Add(&owner, [&] { calls.push_back("owner 1"); });
    event.Add(&other, [&] { calls.push_back("other"); });
    event.Add([&] { calls.push_back("unkeyed"); });
    event.Add(&owner, [&] {
        calls.push_back("owner 2");
        event.Remove(&owner);
    });
    event.Add(&owner, [&] { calls.push_back("owner 3"); });
    event.Remove(nullptr); // matches nothing, not the unkeyed handlers
    EXPECT_EQ(event.Count(), 5);

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"owner 1", "other", "unkeyed", "owner 2"}));
    EXPECT_EQ(event.Count(), 2);
}

namespace {
struct Scored {
    int points;
};
struct Listener {
    std::vector<int> seen;
    void Subscribe() {
        EventBus<Scored>::Add(this, [this](const Scored& e) { seen.push_back(e.points); });
    }
    void Unsubscribe() { EventBus<Scored>::Remove(this); }
};

class EventBusTest : public ::testing::Test {
protected:
    void TearDown() override { EventBus<Scored>::Clear(); }
};
} // namespace

TEST_F(EventBusTest, TriggerReachesSubscribersInOrderUntilTheyLeave) {
    Listener a, b;
    std::vector<std::string> order;
    a.Subscribe();
    EventBus<Scored>::Add(&order, [&](const Scored&) { order.push_back("middle"); });
    b.Subscribe();
    EventBus<Scored>::Add(&order, [&](const Scored& e) {
        order.push_back("last");
        if (e.points == 1) a.Unsubscribe(); // leaving from inside a trigger
    });

    EventBus<Scored>::Trigger({1});
    EventBus<Scored>::Trigger({2});
    EXPECT_EQ(a.seen, (std::vector<int>{1}));
    EXPECT_EQ(b.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(order, (std::vector<std::string>{"middle", "last", "middle", "last"}));

    // Buses are per type: another event type sees none of these.
    EXPECT_EQ(EventBus<int>::Count(), 0);
    EventBus<Scored>::Remove(&order);
    b.Unsubscribe();
    EXPECT_EQ(EventBus<Scored>::Count(), 0);
}
