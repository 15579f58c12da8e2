// The world's self-checks: validate() finds a broken piece of its own
// bookkeeping and says which, the systems list refuses changes while it is
// walked, and a dereferenced null handle stops the program with its reason.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine_system.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "support/test_world.h"
#include "support/world_probe.h"

using namespace engine;
using testing::HasSubstr;
using testing_support::TestWorld;

namespace {

// Two types, so that an index made for one of them can be told apart from components of the other.
struct Marker : Component {};
struct Other : Component {};

// A small world with what validate() walks: a parent with two children, a
// destroyed entity whose slot is free again, components of two types with a
// by-type index made, and a component waiting for its start.
struct SmallWorld {
    // Members are initialised in this order, so the test world comes first and the entities take
    // slots 1 to 4: Parent 1, Child 2, Sibling 3, Loner 4. The messages expected below quote these
    // numbers, so a new entity goes after Loner.
    TestWorld t;
    World& world = *t.world;
    Entity& parent = world.createEntity("Parent");
    Entity& child = world.createEntity("Child", &parent);
    Entity& sibling = world.createEntity("Sibling", &parent);
    Entity& loner = world.createEntity("Loner");
    Marker* marker = nullptr;

    SmallWorld() {
        marker = &child.addComponent<Marker>();
        sibling.addComponent<Other>();
        // The destruction is carried out by the frame that follows, which is also the frame that
        // starts the two components added above.
        world.destroy(world.createEntity("Gone"));
        t.run(1);
        // Called for its side effect: the search makes the by-type index for Marker, which one of
        // the cases below then breaks.
        world.findComponents<Marker>();
        loner.addComponent<Marker>();  // its start waits for the next frame
    }
};

TEST(WorldValidate, AWorldBuiltDestroyedAndReparentedThroughItsOwnCallsIsSound) {
    SmallWorld w;
    EXPECT_EQ(w.world.validate(), "");
    // Sibling leaves Parent before Parent is destroyed, so the check covers a changed parent link
    // as well as a removed one.
    w.sibling.setParent(&w.loner);
    w.world.destroy(*w.marker);
    w.world.destroy(w.parent);
    w.world.createEntity("Reuses a free slot").addComponent<Other>();
    // No frame has run since the destroy calls, so the bookkeeping has to hold in this halfway
    // state and again after the frames below have finished the work.
    EXPECT_EQ(w.world.validate(), "") << "mid-frame, with destructions pending";
    w.t.run(2);
    EXPECT_EQ(w.world.validate(), "");
}

// Each case breaks one piece through WorldProbe, expects validate() to describe exactly that
// piece, then mends it where a mend is given.
TEST(WorldValidate, EachBrokenPieceOfBookkeepingIsFoundAndNamed) {
    struct Case {
        const char* what;
        std::function<void(SmallWorld&)> breakIt;
        std::function<void(SmallWorld&)> mend;
        const char* described;
    } cases[] = {
        {"a parent that lost its child's link",
         [](SmallWorld& w) { WorldProbe::forgetChild(w.parent, w.child); },
         [](SmallWorld& w) { WorldProbe::listChild(w.parent, w.child); },
         "entity 'Child' (slot 2) names entity 'Parent' (slot 1) as its parent, which does not list it"},
        {"a child listed by a second parent",
         [](SmallWorld& w) { WorldProbe::listChild(w.loner, w.child); },
         [](SmallWorld& w) { WorldProbe::forgetChild(w.loner, w.child); },
         "entity 'Loner' (slot 4) lists entity 'Child' (slot 2) as a child, which names another parent"},
        {"a by-type index that missed a component",
         [](SmallWorld& w) { WorldProbe::dropFromTypeIndex<Marker>(w.world, *w.marker); },
         [](SmallWorld&) {},
         "lacks or misplaces component Component #1 of 'Child'"},
        {"a start queued for a started component",
         [](SmallWorld& w) { WorldProbe::queueStart(w.world, *w.marker); },
         [](SmallWorld& w) { WorldProbe::dropQueuedStart(w.world); },
         "component Component #1 of 'Child' is queued for a start it does not wait for"},
        {"a slot moved to another generation under its entity",
         [](SmallWorld& w) { WorldProbe::moveSlotGeneration(w.world, w.sibling, 1); },
         [](SmallWorld& w) { WorldProbe::moveSlotGeneration(w.world, w.sibling, -1); },
         "entity 'Sibling' (slot 3) has the handle (slot 3, world"},
    };
    for (const Case& c : cases) {
        SmallWorld w;
        // A new world for each case, checked to be sound first, so the message found afterwards
        // can only come from this case's break.
        ASSERT_EQ(w.world.validate(), "") << c.what;
        c.breakIt(w);
        // A part of the message is enough: the index case leaves out how the sentence begins, and
        // the slot case stops before the world's id, which differs from world to world.
        EXPECT_THAT(w.world.validate(), HasSubstr(c.described)) << c.what;
        // The link, queue or generation is put back before the world ends with w.
        c.mend(w);
    }
}

// SmallWorld has already run frame 1 in its constructor, so the first frame after the break is
// frame 2. Three frames are run, yet the macro accepts exactly one failure, so a report repeated
// in frames 3 and 4 would fail this test.
TEST(WorldValidate, ATestWorldFailsItsTestOnceAtTheFirstUnsoundFrame) {
    SmallWorld w;
    WorldProbe::forgetChild(w.parent, w.child);
    EXPECT_NONFATAL_FAILURE(w.t.run(3), "frame 2: the world is unsound: entity 'Child' (slot 2) names");
    // Restored so that the world is sound again when w ends.
    WorldProbe::listChild(w.parent, w.child);
}

// Calls `act` from its input hook once.
struct ActingSystem : EngineSystem {
    std::function<void()> act;
    void onInput(World&) override {
        // The function is taken out of act before it is called. It may throw, and the next frame
        // then finds act empty and does not repeat the change.
        if (auto once = std::exchange(act, nullptr)) once();
    }
};

TEST(WorldSystems, AChangeToTheSystemsListWhileTheWorldCallsThemIsRefusedNamingIt) {
    TestWorld t;
    // Declared after the world, so they are destroyed before it. The list holds pointers to them,
    // which is why both are removed at the end of the test.
    ActingSystem acting, extra;
    t.world->addSystem(&acting);
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* refusal;
    } cases[] = {
        {"adding", [&] { t.world->addSystem(&extra); },
         "cannot add an engine system while the world calls its systems' input hook"},
        {"removing", [&] { t.world->removeSystem(&acting); },
         "cannot remove an engine system while the world calls its systems' input hook"},
    };
    for (const Case& c : cases) {
        // The change runs inside onInput, while the world is walking its list. The refusal is
        // thrown from there and comes out of runFrame.
        acting.act = c.change;
        try {
            t.world->runFrame(1.0 / 60);
            // Reached only when no exception left the frame, that is, when the change was
            // accepted.
            ADD_FAILURE() << c.what << " went through";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.refusal) << c.what;
        }
    }
    // The acting system is still found, so the refused removal did not take it out halfway.
    EXPECT_EQ(t.world->system<ActingSystem>(), &acting) << "the refused changes changed nothing";

    // Between the walks (a component's frame hook) the list is free to change.
    struct Adder : Component {
        ActingSystem* extra = nullptr;
        void onFrame() override {
            // Emptied as it is passed on, so later frames do not add the same system again.
            if (extra) world().addSystem(std::exchange(extra, nullptr));
        }
    };
    t.world->createEntity("Adder").addComponent<Adder>().extra = &extra;
    t.world->runFrame(1.0 / 60);
    // Succeeds only if the component's frame hook really added it. Both removals happen between
    // frames, when no walk is under way.
    t.world->removeSystem(&extra);
    t.world->removeSystem(&acting);
}

TEST(SelfCheckDeathTest, DereferencingAHandleOfNoLiveEntityStopsWithItsReasonFileAndLine) {
    TestWorld t;
    EntityRef gone = t.world->createEntity("Gone").ref();
    // The handle is still good here, as the entity lives until the frame below ends it. After that
    // frame the handle is stale rather than null, and both kinds must stop the program.
    t.world->destroy(*gone);
    t.run(1);
    // Each death check runs its statement in a child process, so this process lives on and the
    // loop reaches the second handle.
    for (EntityRef none : {EntityRef{}, gone})
        EXPECT_DEATH((void)*none,
                     "self-check failed: dereferenced an entity handle that names no live entity .*entity_ref.h:[0-9]+");
    EXPECT_DEATH((void)*Ref<Marker>{},
                 "self-check failed: dereferenced a component handle that names no live component");
}

}  // namespace
