/*
 * Checks that an event calls its handlers in subscription order and stays consistent when handlers
 * subscribe, disconnect, raise again or delete the event while a raise is running. Handlers append
 * to a list or bump a counter, so the order and number of calls can be compared afterwards.
 * Connections are also used after their event is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

using namespace engine;

TEST(Event, RaisesInSubscriptionOrderWithArguments) {
    Event<int, const std::string&> ev;
    std::vector<std::string> seen;
    ev.Subscribe([&](int n, const std::string& s) { seen.push_back("a" + std::to_string(n) + s); });
    ev.Subscribe([&](int n, const std::string& s) { seen.push_back("b" + std::to_string(n) + s); });
    ev.Raise(1, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Event, HandlerUnsubscribingItselfAndOthersDuringRaise) {
    Event<> ev;
    std::vector<char> seen;
    // Declared before the handlers because the first one captures a and c by reference and
    // disconnects them while it runs. The first raise gives a, b and the second just b.
    Connection a, b, c;
    a = ev.Subscribe([&] {
        seen.push_back('a');
        a.Disconnect();  // itself
        c.Disconnect();  // a later one: skipped from now on
    });
    b = ev.Subscribe([&] { seen.push_back('b'); });
    c = ev.Subscribe([&] { seen.push_back('c'); });
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<char>{'a', 'b', 'b'}));
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(Event, HandlerAddedDuringRaiseIsCalledFromTheNextRaise) {
    Event<> ev;
    int added = 0;
    bool once = false;
    ev.Subscribe([&] {
        if (once) return;
        once = true;
        for (int i = 0; i < 100; ++i) ev.Subscribe([&] { ++added; });  // enough to move storage
    });
    ev.Raise();
    // The raise in progress stops at the handlers it began with, so the 100 new ones wait for the
    // next.
    EXPECT_EQ(added, 0);
    ev.Raise();
    EXPECT_EQ(added, 100);
}

TEST(Event, NestedRaiseAndDestroyedOwnerIsNeverCalled) {
    Engine engine;
    struct Listener : Component {};
    Listener* l = engine.CreateGameObject("l")->AddComponent<Listener>();
    Event<int> ev;
    int calls = 0, depth = 0;
    ev.Subscribe(*l, [&](int) { ++calls; });
    ev.Subscribe([&](int n) {
        // Re-raises just once, at depth 0, or the recursion would not end. The listener hears the
        // outer raise and the nested one, which makes 2 calls.
        if (depth++ == 0) ev.Raise(n + 1);
    });
    ev.Raise(0);
    EXPECT_EQ(calls, 2);
    engine.Destroy(l->gameObject());
    engine.Step(0.02f);
    ev.Raise(0);
    EXPECT_EQ(calls, 2);
}

TEST(Event, ScopedConnectionAndCopiesStartEmpty) {
    Event<> ev;
    int calls = 0;
    {
        ScopedConnection scoped = ev.Subscribe([&] { ++calls; });
        // A copied event takes none of the subscriptions, so raising it calls nothing. The one
        // call counted comes from raising ev before the scoped connection ends with the block.
        Event<> copy = ev;
        copy.Raise();
        ev.Raise();
    }
    ev.Raise();
    EXPECT_EQ(calls, 1);
    Connection late;
    {
        Event<> shortLived;
        late = shortLived.Subscribe([] {});
    }
    late.Disconnect();  // the event is gone: harmless
    EXPECT_FALSE(late.connected());
}

TEST(Event, EventWithoutListenersAndOneWhoseListenersAllLeft) {
    Event<int> ev;
    ev.Raise(1);
    ev.Clear();
    EXPECT_EQ(ev.Count(), 0u);
    int calls = 0;
    Connection first = ev.Subscribe([&](int) { ++calls; });
    ev.Subscribe([&](int) { calls += 10; });
    EXPECT_EQ(ev.Count(), 2u);
    first.Disconnect();
    ev.Raise(2);
    EXPECT_EQ(calls, 10);
    ev.Clear();
    ev.Raise(3);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(ev.Count(), 0u);
    ev.Subscribe([&](int n) { calls += n; });
    ev.Raise(5);
    EXPECT_EQ(calls, 15) << "subscribing again after a clear works";
}

// The oldest subscription is kept apart from the others: when it leaves, in or out of a raise,
// the calls keep the order of subscription.
TEST(Event, OrderHoldsWhenTheOldestSubscriptionLeaves) {
    Event<> ev;
    std::string seen;
    Connection a = ev.Subscribe([&] { seen += 'a'; });
    ev.Subscribe([&] { seen += 'b'; });
    a.Disconnect();
    ev.Subscribe([&] { seen += 'c'; });
    ev.Raise();
    EXPECT_EQ(seen, "bc");

    Event<> solo;
    std::string order;
    Connection only;
    // The first raise yields x alone, the second y and z. A handler added last then runs last,
    // giving xyz followed by yzw.
    only = solo.Subscribe([&] {
        order += 'x';
        only.Disconnect();  // the only one leaves while it runs and brings two others
        solo.Subscribe([&] { order += 'y'; });
        solo.Subscribe([&] { order += 'z'; });
    });
    solo.Raise();
    solo.Raise();
    EXPECT_EQ(order, "xyz");
    EXPECT_EQ(solo.Count(), 2u);
    solo.Subscribe([&] { order += 'w'; });
    solo.Raise();
    EXPECT_EQ(order, "xyzyzw");
}

TEST(Event, AnEventDeletedByItsHandlerFinishesTheRaiseAndItsConnectionsOutliveIt) {
    auto ev = std::make_unique<Event<>>();
    std::string seen;
    Connection first = ev->Subscribe([&] {
        seen += 'a';
        ev.reset();
    });
    Connection copy = first;
    ev->Subscribe([&] { seen += 'b'; });
    ev->Raise();
    EXPECT_EQ(seen, "ab") << "the raise in progress goes on";
    EXPECT_FALSE(first.connected());
    EXPECT_FALSE(copy.connected());
    copy.Disconnect();  // the event is gone: harmless
    first.Disconnect();

    // A handler that owns the last connection to its own event goes with the event.
    auto other = std::make_unique<Event<>>();
    // The handler holds the connection and the event holds the handler, so dropping the test's own
    // pointer frees nothing yet. Destroying the event destroys the handler and with it the last
    // owner.
    auto held = std::make_shared<ScopedConnection>();
    *held = other->Subscribe([held] {});
    std::weak_ptr<ScopedConnection> watch = held;
    held.reset();
    EXPECT_FALSE(watch.expired());
    other.reset();
    EXPECT_TRUE(watch.expired());
}
