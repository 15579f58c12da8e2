#include <gtest/gtest.h>

#include "engine/core/event.h"

using engine::Event;

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void hear(int v) { log->push_back(name + std::to_string(v)); }
};
}  // namespace

TEST(Event, RaiseWithoutSubscribersIsSafe) {
    Event<int> e;
    e.raise(1);
    e.clear();
    e.raise(2);
    SUCCEED();
}

TEST(Event, RaiseUsesTheListAsItStoodWhenTheRaiseBegan) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"}, late{&log, "late"};
    Event<int> e;
    e.subscribe(&a, &Listener::hear);
    e.subscribe([&](int v) {
        log.push_back("cb" + std::to_string(v));
        e.unsubscribe(&b, &Listener::hear);
        e.subscribe(&late, &Listener::hear);
    });
    e.subscribe(&b, &Listener::hear);
    e.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "cb1", "b1"}));
    log.clear();
    e.raise(2);  // the subscription made during raise 1 counts now
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "cb2", "late2"}));
}

TEST(Event, UnsubscribeRemovesOneMatchingSubscription) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Event<int> e;
    e.subscribe(&a, &Listener::hear);
    e.subscribe(&a, &Listener::hear);
    e.unsubscribe(&a, &Listener::hear);
    e.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    uint64_t id = e.subscribe([&](int) { log.push_back("cb"); });
    e.unsubscribe(id);
    e.reset();
    e.raise(2);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(e.subscriberCount(), 0u);
}

TEST(Event, ResetDuringARaiseLetsThatRaiseFinishAndDropsEveryoneAfter) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.subscribe(&a, &Listener::hear);
    e.subscribe([&](int) { e.reset(); });
    e.subscribe(&b, &Listener::hear);
    e.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    e.raise(2);
    EXPECT_EQ(log.size(), 2u);
    e.subscribe(&b, &Listener::hear);  // the list emptied in place takes new subscribers
    e.raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b3"}));
}

TEST(Event, ClearedListHoldsNothingUntilTheNextSubscription) {
    int calls = 0;
    Event<> e;
    e.subscribe([&] { ++calls; });
    e.clear();
    EXPECT_TRUE(e.isNull());
    e.raise();
    e.subscribe([&] { ++calls; });
    e.raise();
    EXPECT_EQ(calls, 1);
}
