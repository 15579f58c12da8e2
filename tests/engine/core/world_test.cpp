// Several worlds in one process (tests, the soak, a simulator beside the
// game): handles name their world, and the current world is always a live one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/core/world_parts.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Notes in its frame hook which world is current.
struct CurrentWatcher : Component {
    // Stays null until the hook runs, so comparing it with &first also proves that the frame
    // reached this component.
    World* seen = nullptr;
    void onFrame() override { seen = World::current(); }
};

}  // namespace

TEST(Worlds, AHandleResolvesInTheWorldThatMadeItAndInNoOther) {
    TestWorld t;
    World& first = *t.world;
    Entity& inFirst = first.createEntity("Same slot");
    auto second = std::make_unique<World>(t.registry, t.assets);
    Entity& inSecond = second->createEntity("Same slot");
    EntityRef fromFirst = inFirst.ref(), fromSecond = inSecond.ref();
    ASSERT_EQ(fromFirst.index, fromSecond.index) << "both take the first slot of their world";

    EXPECT_EQ(World::current(), second.get()) << "the newest world is current";
    EXPECT_EQ(fromFirst.get(), &inFirst) << "whichever world is current";
    EXPECT_EQ(fromSecond.get(), &inSecond);
    EXPECT_EQ(first.resolve(fromSecond), nullptr);
    EXPECT_EQ(second->resolve(fromFirst), nullptr);
    EXPECT_FALSE(fromFirst == fromSecond);

    second.reset();
    auto third = std::make_unique<World>(t.registry, t.assets);
    EntityRef fromThird = third->createEntity("Same slot again").ref();
    ASSERT_EQ(fromThird.index, fromSecond.index);
    EXPECT_FALSE(fromSecond.exists()) << "a gone world's handle stays none in the next one";
    EXPECT_EQ(third->resolve(fromSecond), nullptr);
}

namespace {
// Worlds with no engine systems, cheap enough to make thousands of.
struct NoSystems : WorldParts {};
}  // namespace

// World ids wrap after EntityRef::kWorldIds worlds; a handle kept that long
// must not come to name an entity of the world that took its id over.
TEST(Worlds, AHandleFromAGoneWorldStaysNoneAfterItsWorldIdCameRound) {
    TestWorld t;
    NoSystems parts;
    // Every world goes the same way, so each comes to the same slot and
    // generation: a slot used up and freed a few times, as a battle's shots
    // use theirs, then taken by one that stays.
    auto play = [](World& world) {
        for (int i = 0; i < 3; ++i) world.destroy(world.createEntity("Shot"));
        world.runFrame(1.0 / 60);
        return world.createEntity("Kept").ref();
    };
    auto first = std::make_unique<World>(parts, t.assets);
    const uint32_t firstId = first->id();
    const EntityRef kept = play(*first);
    first.reset();
    bool cameRound = false;
    for (uint32_t n = 0; n <= EntityRef::kWorldIds; ++n) {
        World later(parts, t.assets);
        EntityRef own = play(later);
        ASSERT_EQ(own.index, kept.index);
        cameRound = cameRound || later.id() == firstId;
        ASSERT_FALSE(kept.exists()) << "world " << n << " after, id " << later.id();
        ASSERT_EQ(later.resolve(kept), nullptr) << "world " << n << " after";
    }
    EXPECT_TRUE(cameRound) << "the first world's id was given out again";
}

TEST(Worlds, AFrameRunsWithItsOwnWorldCurrentAndGivesTheCurrentOneBack) {
    TestWorld t;
    World& first = *t.world;
    CurrentWatcher& watcher = first.createEntity("Watcher").addComponent<CurrentWatcher>();
    // Being newer, this world takes over as current, so the frame of the first has to switch and
    // then switch back.
    World second(t.registry, t.assets);
    first.runFrame(1.0 / 60);
    EXPECT_EQ(watcher.seen, &first);
    EXPECT_EQ(World::current(), &second);
    {
        // The inner braces end the scope object, and the check after them sees what its destructor
        // put back.
        CurrentWorld scope(first);
        EXPECT_EQ(World::current(), &first);
    }
    EXPECT_EQ(World::current(), &second);
}

TEST(Worlds, AWorldEndingBeforeANewerOneLeavesTheNewerCurrent) {
    TestWorld t;
    auto newer = std::make_unique<World>(t.registry, t.assets);
    EntityRef kept = newer->createEntity("Kept").ref();
    // The older world goes first here, the reverse of the usual nesting, so its end must not reset
    // the current world.
    t.world.reset();
    EXPECT_EQ(World::current(), newer.get());
    EXPECT_TRUE(kept.exists());
    newer.reset();
    EXPECT_EQ(World::current(), nullptr);
}
