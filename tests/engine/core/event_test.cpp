/*
 * Checks who hears a raised event when subscribers come, go or die around it or in the middle of
 * it. Listeners write their name and the raised value to a shared log, so one comparison shows
 * both who was called and in which order. The first tests use plain objects and callbacks, whose
 * subscriptions last until they are removed. The later ones subscribe components of a world, whose
 * subscriptions end with the component, and step that world by frames because an ordinary destroy
 * takes effect only at the end of one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using engine::Event;

namespace {
// The log is borrowed, so it must outlive the listener. Hearing 1 as "a" adds the entry "a1".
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
    // Sits between `a` and `b`, so it changes the list while `b` is still to be called. Raise 1
    // reaches `b` all the same and leaves out `late`; raise 2 does the opposite.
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
    // The same pair is subscribed twice and removed once, so one subscription remains and raise 1
    // logs "a1" a single time.
    e.subscribe(&a, &Listener::hear);
    e.unsubscribe(&a, &Listener::hear);
    e.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    // A lambda has no object and method to be matched by, so it is removed by the id that
    // `subscribe` returned.
    uint64_t id = e.subscribe([&](int) { log.push_back("cb"); });
    e.unsubscribe(id);
    // Drops the subscription of `a` that was left over; the next raise therefore adds nothing to
    // the one entry.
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
    // Empties the list while `b` is still waiting for its turn; `b` hears raise 1 but not raise 2.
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
    // The one call comes from the second lambda; the first was dropped by `clear` before anything
    // was raised.
    EXPECT_EQ(calls, 1);
}

// Subscriptions by components end with them: a raise after (or during) the
// subscriber's destruction skips it instead of calling freed memory.
namespace {

struct Publisher : engine::Component {
    Event<int> said;
};

struct Hearer : engine::Component {
    std::vector<std::string>* log = nullptr;
    // Writes through `log`, which stays null until the fixture's `hearer` sets it, so a component
    // added in another way needs it set before it hears or is destroyed.
    void hear(int v) { log->push_back(entity().name() + std::to_string(v)); }
    void onDestroy() override { log->push_back(entity().name() + ":destroy"); }
};

struct EventLifetime : ::testing::Test {
    testing_support::TestWorld t;
    engine::World* world = t.world.get();
    std::vector<std::string> log;

    Publisher& publisher() {
        engine::Entity& e = world->createEntity("Publisher");
        // Keeps the publisher, and with it the event, alive when a test destroys everything for a
        // scene load.
        world->keepOnLoad(e);
        return e.addComponent<Publisher>();
    }
    Hearer& hearer(const std::string& name) {
        Hearer& h = world->createEntity(name).addComponent<Hearer>();
        h.log = &log;
        return h;
    }
};

}  // namespace

TEST_F(EventLifetime, ASubscriberGoneBeforeTheRaiseIsSkipped) {
    struct Case {
        const char* what;
        std::function<void(EventLifetime&, Hearer&)> remove;
    };
    const Case cases[] = {
        {"its entity destroyed", [](EventLifetime& f, Hearer& h) { f.world->destroy(h.entity()); }},
        {"the component alone destroyed", [](EventLifetime& f, Hearer& h) { f.world->destroy(h); }},
        {"its world destroyed",
         [](EventLifetime& f, Hearer&) {
             // Frees the world together with its components. The raw pointer is cleared too, since
             // the test asks it whether there is still a world to run.
             f.t.world.reset();
             f.world = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world, because the last one destroys its own.
        t.world = std::make_unique<engine::World>(t.registry, t.assets);
        world = t.world.get();
        log.clear();
        Event<int> heard;  // outlives the world, as an event of a kept object may
        Hearer& gone = hearer("gone");
        Hearer& stays = hearer("stays");
        heard.subscribe(&gone, &Hearer::hear);
        heard.subscribe(&stays, &Hearer::hear);
        c.remove(*this, gone);
        // Destruction by `destroy` waits for the end of the frame, so without this frame the
        // subscriber would still be there to hear the raise.
        if (world) world->runFrame(1.0 / 60);
        // Removes the "gone:destroy" entry, so that only what the raise adds is compared.
        log.clear();
        heard.raise(1);
        if (world) {
            EXPECT_EQ(log, (std::vector<std::string>{"stays1"}));
            EXPECT_EQ(heard.subscriberCount(), 1u) << "the gone one no longer counts";
        } else {
            EXPECT_TRUE(log.empty()) << "a gone world's components hear nothing";
        }
    }
}

TEST_F(EventLifetime, ASubscriberDestroyedDuringTheRaiseIsNotCalledAfterItsDestroyHook) {
    Publisher& source = publisher();
    Hearer& first = hearer("first");
    Hearer& second = hearer("second");
    source.said.subscribe(&first, &Hearer::hear);
    // A scene switch at once, from inside the raise: everything not kept goes now.
    source.said.subscribe([&](int) { world->destroyAllForLoad(false); });
    // Subscribed after the callback that destroys it, so its turn comes when it is already gone:
    // the log has "second:destroy" but no "second1".
    source.said.subscribe(&second, &Hearer::hear);
    source.said.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "first:destroy", "second:destroy"}));
    log.clear();
    source.said.raise(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventLifetime, ASubscriberMarkedForDestructionDuringTheRaiseHearsUntilTheEndOfTheFrame) {
    Publisher& source = publisher();
    Hearer& marked = hearer("marked");
    // Holds a reference that can turn empty instead of the entity itself, because the callback
    // also runs in raise 3, when the entity no longer exists.
    source.said.subscribe([this, target = marked.entityRef()](int) {
        if (engine::Entity* e = target.get()) world->destroy(*e);
    });
    source.said.subscribe(&marked, &Hearer::hear);
    source.said.raise(1);
    // The entity is marked for destruction but the frame has not ended, so it still hears this
    // raise.
    source.said.raise(2);
    world->runFrame(1.0 / 60);
    source.said.raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"marked1", "marked2", "marked:destroy"}));
}
