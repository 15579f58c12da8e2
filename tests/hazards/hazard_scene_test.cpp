// The hazard scene of assets/, run headless: every hazard and spawner moves,
// nothing is logged as an error, and at time scale 0 nothing moves at all.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"

using engine::Entity;
using engine::Vec3;

namespace {

// Plays a complete scene and compares poses, meaning position plus rotation, between two moments.
// One test wants each listed mover to have changed and the spawners and removers to have acted;
// the other sets the time scale to 0 and wants the whole world unchanged. The fixture seeds the
// random generator before it loads the scene, so whatever is drawn during loading already follows
// the seed.
struct Pose {
    Vec3 position;
    float rotation = 0;
    // Exact comparison without tolerance; it also provides the != used for the movers and the ==
    // that the map of poses needs.
    friend bool operator==(const Pose&, const Pose&) = default;
};

struct HazardScene : ::testing::Test {
    testing_support::TestWorld t;
    // Constructed before the constructor's body runs, so messages from loading the scene are
    // captured too.
    engine::LogCapture log;
    HazardScene() {
        t.world->random().reseed(1);
        t.world->scenes().loadNow(ST_ASSETS_DIR "/scenes/HazardTest.json");
    }
    // The lookup is dereferenced at once, so use it for names known to be present; entities that
    // may be gone are looked up through findByName.
    Entity& named(const char* name) const { return *t.world->findByName(name); }
    std::map<std::string, Pose> poses() const {
        std::map<std::string, Pose> all;
        // The key adds the entity's index, since spawned entities share names and would otherwise
        // overwrite each other in the map.
        for (Entity* e : t.world->allEntities())
            all[e->name() + "#" + std::to_string(e->ref().index)] = {e->position(), e->rotation()};
        return all;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (Entity* e : t.world->allEntities()) n += e->name() == name;
        return n;
    }
};

}  // namespace

TEST_F(HazardScene, EveryHazardAndSpawnerMoves) {
    t.run(1);
    const char* movers[] = {"Windmill", "SwingingLog", "LeafA", "Satellite", "Rider", "Ant"};
    std::map<std::string, Pose> before;
    for (const char* name : movers) before[name] = {named(name).position(), named(name).rotation()};
    t.runSeconds(1.5);
    for (const char* name : movers) {
        Pose now{named(name).position(), named(name).rotation()};
        // A change in either position or rotation is enough, so things that spin in place pass as
        // well.
        EXPECT_NE(now, before[name]) << name << " stood still";
    }
    EXPECT_GT(named("Rider").position().y, before["Rider"].position.y + 0.5f) << "the pad pushes the hero up";
    t.runSeconds(5);
    // A tomato is either still falling or has left its stain, so the sum holds whichever moment
    // the check meets.
    EXPECT_GE(count("FallingTomato") + count("TomatoStain"), 1) << "the tomato rain";
    EXPECT_EQ(count("Minion"), 1) << "one split in the first 6.5 s";
    EXPECT_FALSE(t.world->findByName("LeafA")) << "drained";
    EXPECT_FALSE(t.world->findByName("Ant")) << "it reached its crumb";
    EXPECT_EQ(log.count(engine::LogLevel::Message, "object enter"), 2u);
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}

TEST_F(HazardScene, AtTimeScaleZeroNothingMovesAndNothingIsSpawned) {
    t.runSeconds(4);
    t.world->clock().setTimeScale(0);
    // One frame at scale 0 passes before the snapshot, so anything left over from the last moving
    // frame is not taken for motion.
    t.run(1);
    std::map<std::string, Pose> before = poses();
    size_t entities = t.world->entityCount();
    // Longer than the 6.5 s in which the other test sees both a tomato and a minion, so a spawner
    // that ignored the time scale would show up.
    t.runSeconds(8);
    EXPECT_EQ(poses(), before);
    EXPECT_EQ(t.world->entityCount(), entities);
}
