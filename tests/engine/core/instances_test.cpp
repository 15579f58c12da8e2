// A world's one-per-type objects: made on first use, its own, and ended only
// after the world's last destroy hook.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_journal;

struct Tally {
    int count = 0;
    ~Tally() { g_journal.push_back("tally ends at " + std::to_string(count)); }
};

// Reads the world's tally in its destroy hook, as a manager clearing its instance would.
struct Reader : Component {
    void onDestroy() override { g_journal.push_back("read " + std::to_string(world().instance<Tally>().count)); }
};

}  // namespace

TEST(WorldInstances, EachWorldHasItsOwnAndEndsItAfterItsLastDestroyHook) {
    g_journal.clear();
    TestWorld t;
    t.world->createEntity("Reader").addComponent<Reader>();
    t.world->instance<Tally>().count = 5;
    EXPECT_EQ(&t.world->instance<Tally>(), &t.world->instance<Tally>()) << "one per world";
    {
        World other(t.registry, t.assets);
        EXPECT_EQ(other.instance<Tally>().count, 0) << "a second world starts afresh";
        other.instance<Tally>().count = 7;
    }
    EXPECT_EQ(t.world->instance<Tally>().count, 5) << "and leaves the first one's alone";
    t.world.reset();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"tally ends at 7", "read 5", "tally ends at 5"}));
}
