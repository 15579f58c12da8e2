// Several worlds in one process (tests, the soak, a simulator beside the
// game): handles name their world, and the current world is always a live one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Notes in its frame hook whether a handle of its own world resolves.
struct Resolver : Component {
    EntityRef target;
    bool resolved = false;
    void onFrame() override { resolved = target.exists(); }
};

}  // namespace

TEST(Worlds, AHandleResolvesOnlyInTheWorldThatMadeIt) {
    TestWorld t;
    World& first = *t.world;
    EntityRef fromFirst = first.createEntity("Same slot").ref();
    auto second = std::make_unique<World>(t.registry, t.assets);
    EntityRef fromSecond = second->createEntity("Same slot").ref();
    ASSERT_EQ(fromFirst.index, fromSecond.index) << "both take the first slot of their world";
    ASSERT_EQ(fromFirst.generation, fromSecond.generation);

    EXPECT_EQ(World::current(), second.get()) << "the newest world is current";
    EXPECT_FALSE(fromFirst.exists()) << "the first world's handle finds nothing in the second";
    EXPECT_TRUE(fromSecond.exists());
    {
        CurrentWorld scope(first);
        EXPECT_TRUE(fromFirst.exists());
        EXPECT_FALSE(fromSecond.exists());
    }
    second.reset();
    auto third = std::make_unique<World>(t.registry, t.assets);
    third->createEntity("Same slot again");
    CurrentWorld scope(*third);
    EXPECT_FALSE(fromSecond.exists()) << "a gone world's handle stays none in the next one";
}

TEST(Worlds, AFrameRunsWithItsOwnWorldCurrent) {
    TestWorld t;
    World& first = *t.world;
    Entity& e = first.createEntity("Resolver");
    Resolver& resolver = e.addComponent<Resolver>();
    resolver.target = e.ref();
    World second(t.registry, t.assets);
    first.runFrame(1.0 / 60);
    EXPECT_TRUE(resolver.resolved) << "the first world's frame resolves its own handles";
    EXPECT_EQ(World::current(), &second) << "and gives the current world back";
}

TEST(Worlds, AWorldEndingBeforeANewerOneLeavesTheNewerCurrent) {
    TestWorld t;
    auto newer = std::make_unique<World>(t.registry, t.assets);
    EntityRef kept = newer->createEntity("Kept").ref();
    t.world.reset();
    EXPECT_EQ(World::current(), newer.get());
    EXPECT_TRUE(kept.exists());
    newer.reset();
    EXPECT_EQ(World::current(), nullptr);
}
