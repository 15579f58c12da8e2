/*
 * Checks who hears a raise of Event and in what order, above all when subscriptions end or begin
 * while the raise is running. Subscribers are called in the order they subscribed, and most tests
 * have them append to a shared log, so one comparison checks both who was called and when. A plain
 * callback lives as long as the Connection that subscribe returns, while a component subscribed
 * with a method is dropped when the component is destroyed. The first tests cover callbacks alone;
 * those on EventLifetime add a world, whose destructions happen at once or at the end of a frame.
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
// A subscriber that is no component: it hears through the Connection it holds.
struct Listener {
    // The name is copied into the callback, but the log is held by reference and must outlive the
    // listener. Tests therefore declare the log first.
    Listener(Event<int>& e, std::vector<std::string>& log, std::string name)
        : link(e.subscribe([&log, name](int v) { log.push_back(name + std::to_string(v)); })) {}
    engine::Connection link;
};
}  // namespace

TEST(Event, RaiseWithoutSubscribersIsSafe) {
    Event<int> e;
    e.raise(1);
    e.clear();
    e.raise(2);
    SUCCEED();
}

// Changed on purpose: an unsubscription during a raise used to count from the
// next raise only, so a callback could run after its owner had let it go.
TEST(Event, ARaiseSkipsWhatEndedDuringItAndHearsWhatWasAddedFromTheNextRaise) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a(e, log, "a");
    // Empty until the callback below fills it during the first raise.
    std::unique_ptr<Listener> late;
    engine::Connection middle = e.subscribe([&](int v) {
        log.push_back("cb" + std::to_string(v));
        // Created once, in the middle of raise 1. It joins the end of the list but is not called
        // in that raise, so the log gets late2 and never late1.
        if (!late) late = std::make_unique<Listener>(e, log, "late");
    });
    // Declared before ender so that its callback can name it, but filled after ender subscribes.
    // That puts b later in the list, so its link ends before its turn comes.
    std::unique_ptr<Listener> b;
    engine::Connection ender = e.subscribe([&](int) { b->link.disconnect(); });
    b = std::make_unique<Listener>(e, log, "b");
    Listener c(e, log, "c");
    e.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "cb1", "c1"})) << "b ended before its turn";
    log.clear();
    e.raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "cb2", "c2", "late2"}));
}

TEST(Event, AConnectionEndsItsLinkWhenItGoesOrIsDisconnectedAndAMoveCarriesIt) {
    // Each case acts on two live connections, and the list of who is heard afterwards also gives
    // the expected subscriber count.
    struct Case {
        const char* what;
        std::function<void(engine::Connection&, engine::Connection&)> act;
        std::vector<std::string> heard;  // by a second raise, after `act`
    };
    const Case cases[] = {
        {"left alone", [](engine::Connection&, engine::Connection&) {}, {"one", "two"}},
        {"one disconnected, twice", [](engine::Connection& one, engine::Connection&) {
             one.disconnect();
             one.disconnect();
         }, {"two"}},
        {"one destroyed", [](engine::Connection& one, engine::Connection&) { engine::Connection gone = std::move(one); },
         {"two"}},
        {"one moved into a connection that lives on",
         [](engine::Connection& one, engine::Connection&) {
             // Static so that the link survives the lambda; a local would end it, as in the case
             // before. It also outlives this case's event.
             static engine::Connection kept;
             kept = std::move(one);
             one.disconnect();  // the moved-from holds nothing to end
         },
         {"one", "two"}},
        {"two moved over one, ending one's link", [](engine::Connection& one, engine::Connection& two) {
             // Assigning over one first ends the link it held. It then carries two's link, so only
             // "two" is heard.
             one = std::move(two);
         }, {"two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        Event<> e;
        engine::Connection one = e.subscribe([&] { log.push_back("one"); });
        engine::Connection two = e.subscribe([&] { log.push_back("two"); });
        e.raise();
        // Both must be heard before the act, or a silence after it would prove nothing.
        ASSERT_EQ(log, (std::vector<std::string>{"one", "two"}));
        log.clear();
        c.act(one, two);
        e.raise();
        EXPECT_EQ(log, c.heard);
        EXPECT_EQ(e.subscriberCount(), c.heard.size());
    }
}

TEST(Event, AConnectionMayOutliveItsEventAndAnEventItsConnections) {
    // Declared outside the block, so the event dies first.
    engine::Connection outlives;
    {
        Event<int> e;
        outlives = e.subscribe([](int) {});
    }
    outlives.disconnect();  // the event is gone: nothing to reach
    int heard = 0;
    // The connection ends at the closing brace, before the raise, so the callback never runs.
    Event<int> stays;
    { engine::Connection gone = stays.subscribe([&](int) { ++heard; }); }
    stays.raise(1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(stays.subscriberCount(), 0u);
}

TEST(Event, ASubscriberDestroyedDuringTheRaiseIsNotCalledAfterwards) {
    std::vector<std::string> log;
    Event<int> e;
    std::unique_ptr<Listener> victim;
    // Subscribes ahead of victim, so in raise 1 it destroys victim before its turn. In raise 2 the
    // reset finds nothing and does nothing.
    engine::Connection killer = e.subscribe([&](int) { victim.reset(); });
    victim = std::make_unique<Listener>(e, log, "victim");
    // A callback that ends its own link while it runs.
    engine::Connection once;
    // Assigned after its declaration because the callback names the connection it is stored in.
    once = e.subscribe([&](int v) {
        // The captured log is used after this line, so a running callback must stay intact when
        // its own link ends.
        once.disconnect();
        log.push_back("once" + std::to_string(v));
    });
    Listener after(e, log, "after");
    e.raise(1);
    e.raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"once1", "after1", "after2"}));
}

TEST(Event, ResetDuringARaiseLetsThatRaiseFinishAndDropsEveryoneAfter) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a(e, log, "a");
    // Unlike a disconnect, which skips a later subscriber in the same raise, a reset lets b still
    // hear raise 1. From raise 2 on nobody is left.
    engine::Connection resetter = e.subscribe([&](int) { e.reset(); });
    Listener b(e, log, "b");
    e.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    e.raise(2);
    EXPECT_EQ(log.size(), 2u);
    Listener late(e, log, "late");  // the list emptied in place takes new subscribers
    e.raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "late3"}));
}

TEST(Event, ClearedListHoldsNothingUntilTheNextSubscription) {
    int calls = 0;
    Event<> e;
    engine::Connection first = e.subscribe([&] { ++calls; });
    // The first connection is still held here, yet its callback is dropped. The one call counted
    // at the end is therefore the second subscription's.
    e.clear();
    EXPECT_TRUE(e.isNull());
    e.raise();
    engine::Connection second = e.subscribe([&] { ++calls; });
    e.raise();
    EXPECT_EQ(calls, 1);
}

// Subscriptions by components end with them: a raise after (or during) the
// subscriber's destruction skips it instead of calling freed memory.
namespace {

struct Publisher : engine::Component {
    Event<int> said;
};

struct Hearer : engine::Component {
    // Must be set before anything is raised or destroyed, since both methods below write through
    // it unchecked. The fixture's hearer() does so.
    std::vector<std::string>* log = nullptr;
    void hear(int v) { log->push_back(entity().name() + std::to_string(v)); }
    void onDestroy() override { log->push_back(entity().name() + ":destroy"); }
};

struct EventLifetime : ::testing::Test {
    std::vector<std::string> log;  // before the world: the destroy hooks write to it
    testing_support::TestWorld t;
    // A plain copy of the pointer t.world owns, so a test that replaces or resets that world must
    // update this too.
    engine::World* world = t.world.get();

    // Kept on load, so the event outlives a scene switch made from inside its own raise.
    Publisher& publisher() {
        engine::Entity& e = world->createEntity("Publisher");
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
             f.t.world.reset();
             // Tells the loop below that there is no world left to run a frame on.
             f.world = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, as the last one destroys its own. Replacing the old one runs
        // destroy hooks that write to the log, hence the clear afterwards.
        t.world = std::make_unique<engine::World>(t.registry, t.assets);
        world = t.world.get();
        log.clear();
        Event<int> heard;  // outlives the world, as an event of a kept object may
        Hearer& gone = hearer("gone");
        Hearer& stays = hearer("stays");
        // No connection is kept here: the subscription's lifetime follows the component.
        heard.subscribe(&gone, &Hearer::hear);
        heard.subscribe(&stays, &Hearer::hear);
        c.remove(*this, gone);
        // Destroying through the world only marks, and the frame carries it out. The clear that
        // follows removes the "gone:destroy" entry, so the log holds only what the raise adds.
        if (world) world->runFrame(1.0 / 60);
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
    engine::Connection switcher = source.said.subscribe([&](int) { world->destroyAllForLoad(false); });
    source.said.subscribe(&second, &Hearer::hear);
    source.said.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "first:destroy", "second:destroy"}));
    log.clear();
    // The publisher was kept, so its event can still be raised, now with no hearers.
    source.said.raise(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventLifetime, ASubscriberMarkedForDestructionDuringTheRaiseHearsUntilTheEndOfTheFrame) {
    Publisher& source = publisher();
    Hearer& marked = hearer("marked");
    // Holds an entity reference that can be checked, not a plain pointer: by raise 3 the entity is
    // gone and get() gives null. In raise 2 it marks the entity again, and the destroy hook still
    // runs only once.
    engine::Connection marker = source.said.subscribe([this, target = marked.entityRef()](int) {
        if (engine::Entity* e = target.get()) world->destroy(*e);
    });
    source.said.subscribe(&marked, &Hearer::hear);
    source.said.raise(1);
    source.said.raise(2);
    // The end of this frame destroys the marked entity, which is why the third raise adds nothing.
    world->runFrame(1.0 / 60);
    source.said.raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"marked1", "marked2", "marked:destroy"}));
}

TEST_F(EventLifetime, UnsubscribingAPairRemovesOneMatchingSubscription) {
    Publisher& source = publisher();
    Hearer& a = hearer("a");
    source.said.subscribe(&a, &Hearer::hear);
    source.said.subscribe(&a, &Hearer::hear);
    // The same pair was subscribed twice and one call removes one of them, so raise 1 logs a
    // single a1.
    source.said.unsubscribe(&a, &Hearer::hear);
    source.said.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    source.said.unsubscribe(&a, &Hearer::hear);
    source.said.unsubscribe(&a, &Hearer::hear);  // nothing left to remove
    source.said.raise(2);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(source.said.subscriberCount(), 0u);
}

TEST_F(EventLifetime, APairUnsubscribedDuringTheRaiseIsNotCalledInIt) {
    Publisher& source = publisher();
    Hearer& early = hearer("early");
    Hearer& later = hearer("later");
    source.said.subscribe(&early, &Hearer::hear);
    // Runs between early and later, so later is removed just before its turn. In raise 2 the same
    // call finds no pair and changes nothing.
    engine::Connection remover = source.said.subscribe([&](int) { source.said.unsubscribe(&later, &Hearer::hear); });
    source.said.subscribe(&later, &Hearer::hear);
    source.said.raise(1);
    source.said.raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"early1", "early2"}));
}

TEST_F(EventLifetime, AComponentSubscribesOnlyOnceItIsAttached) {
    Publisher& source = publisher();
    // Built on the stack and never added to an entity, so no world would end its subscription;
    // subscribe refuses it with an exception.
    Hearer loose;
    EXPECT_THROW(source.said.subscribe(&loose, &Hearer::hear), std::logic_error);
}
