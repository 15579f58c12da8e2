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
    // Equal index and generation are what give the later checks their force: the two handles can
    // then differ only by their world, so the refusals below must come from that part.
    ASSERT_EQ(fromFirst.index, fromSecond.index) << "both take the first slot of their world";
    ASSERT_EQ(fromFirst.generation, fromSecond.generation);

    EXPECT_EQ(World::current(), second.get()) << "the newest world is current";
    EXPECT_EQ(fromFirst.get(), &inFirst) << "whichever world is current";
    EXPECT_EQ(fromSecond.get(), &inSecond);
    EXPECT_EQ(first.resolve(fromSecond), nullptr);
    EXPECT_EQ(second->resolve(fromFirst), nullptr);
    EXPECT_FALSE(fromFirst == fromSecond);

    // Ends the second world before the third is made. The allocator may hand out the same address
    // again and the first slot is reused, so neither would tell the old handle from a new one.
    second.reset();
    auto third = std::make_unique<World>(t.registry, t.assets);
    EntityRef fromThird = third->createEntity("Same slot again").ref();
    ASSERT_EQ(fromThird.index, fromSecond.index);
    EXPECT_FALSE(fromSecond.exists()) << "a gone world's handle stays none in the next one";
    EXPECT_EQ(third->resolve(fromSecond), nullptr);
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
