// The spawners on a real field: the strict cooldown of the random dropper,
// the split that hands every living hero to its minion, and what is left
// behind when an entity is destroyed in play but not at a scene change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ai/ai1.h"
#include "battle/control_points_manager.h"
#include "engine/data/scene_manager.h"
#include "hazard_field.h"
#include "units/health.h"

using engine::Entity;
using engine::Vec3;
using hazard_testing::HazardField;

namespace {

// Steps a real field one frame at a time and notes the game clock whenever something new appears,
// then compares the gaps with the cooldown. The frame length is exact in binary, so those
// comparisons use plain equality. The dropper goes through the two helpers below; the hive test
// gathers its own times because it must look into each minion in the frame it appears. The last
// test needs no timing: it compares destruction in play with a change of scene.
constexpr double kFrame = HazardField::kDt;

// The game clock of every frame in which a new entity named `name` appeared.
template <typename Field>
std::vector<double> appearances(Field& f, const std::string& name, double seconds) {
    std::vector<double> at;
    // Starts from what is already there, so only later arrivals are reported.
    int known = f.countNamed(name);
    for (double end = f.clock() + seconds; f.clock() < end;) {
        f.run(1);
        int now = f.countNamed(name);
        // Several arrivals in one frame give the same time several times. Totals are compared, so
        // this suits things that stay, like the crumbs here.
        for (; known < now; ++known) at.push_back(f.clock());
    }
    return at;
}

// Each spawn in the first frame strictly more than `cooldown` after the one
// before: one frame after the cooldown, since the frames fall on it exactly.
void expectStrictCooldown(const std::vector<double>& at, double since, double cooldown, const std::string& label) {
    double previous = since;
    for (double t : at) {
        // The wait restarts at the actual spawn, so the extra frame repeats and is not caught up:
        // with a cooldown of 0.5 the spawns fall at 33/64 and 66/64, not at 33/64 and 65/64.
        EXPECT_EQ(t - previous, cooldown + kFrame) << label << ": at " << t;
        previous = t;
    }
}

}  // namespace

TEST(SpawnObjectAtRandom, DropsStrictlyAfterItsCooldownFromClockZeroAtASpawnPointPlusItsOffset) {
    // Each cooldown is a whole number of frames, 64, 32 and 16; the exact comparison depends on
    // that.
    for (double cooldown : {1.0, 0.5, 0.25}) {
        std::string label = fmt::format("cooldown {}", cooldown);
        HazardField f;
        const Vec3 points[] = {{-2, 1, 0}, {2, -1, 0}};
        for (Vec3 p : points) f.point("ObjectSpawnPos", p);
        f.spawnJson("Dropper", fmt::format(R"({{"name": "Dropper", "components": {{"SpawnObjectAtRandom": {{
            "objToSpawn": "templates/hazards/Crumb.json", "cooldown": {}, "offset": [0.5, 0.25, 0]}}}}}})",
                                           cooldown));
        // Long enough for three drops at the longest cooldown, the third of which comes at 195/64,
        // about 3.05 s.
        std::vector<double> at = appearances(f, "Crumb", 3.1);
        ASSERT_GE(at.size(), 3u) << label;
        // The count runs from clock 0 even though the field has already played a frame before the
        // dropper is created.
        expectStrictCooldown(at, 0, cooldown, label + ", counted from clock 0");
        for (Entity* crumb : f.t.world->findAllWithTag("Untagged")) {
            if (crumb->name() != "Crumb") continue;
            // Taking the offset away must give a spawn point exactly; 0.5 and 0.25 have exact
            // binary forms, so no tolerance is needed.
            Vec3 from = crumb->position() - Vec3{0.5f, 0.25f, 0};
            EXPECT_TRUE(std::any_of(std::begin(points), std::end(points), [&](Vec3 p) { return p == from; }))
                << label << ": dropped at " << crumb->position().x << ", " << crumb->position().y;
        }
    }
}

TEST(SpawnObjectAtRandom, WithoutASpawnPointItDropsNothingAndSaysSo) {
    HazardField f;
    f.spawnJson("Dropper", R"({"name": "Dropper", "components": {"SpawnObjectAtRandom": {
        "objToSpawn": "templates/hazards/Crumb.json"}}})");
    // 160 frames but two errors: a failed attempt uses up the cooldown as well, so the log is not
    // filled on every frame.
    f.runSeconds(2.5);
    EXPECT_EQ(f.countNamed("Crumb"), 0);
    EXPECT_EQ(f.log.count(engine::LogLevel::Error,
                          "SpawnObjectAtRandom on 'Dropper' finds no active entity tagged \"ObjectSpawnPos\"; "
                          "nothing is spawned"),
              2u)
        << "once per cooldown";
}

TEST(SplitOverTime, SplitsStrictlyEveryFiveSecondsAndHandsEachMinionEveryLivingHero) {
    HazardField f;
    f.t.world->createEntity("ControlPointsManager").addComponent<game::ControlPointsManager>();
    // One unit below the hive, so the position check can tell a minion placed at the respawn point
    // from one left at its parent.
    f.point("RespawnEnemies", {0, 4, 0});
    Entity& west = f.hero({-3, -4, 0});
    Entity& east = f.hero({3, -4, 0}, 1);
    Entity& dead = f.hero({0, -4, 0}, 2);
    f.run(1);
    // Far more than the hero can take. It becomes inactive instead of being removed, so the split
    // has to pass over it when it collects targets.
    dead.getComponentInChildren<game::Health>()->TakeDamage(100000);
    ASSERT_FALSE(dead.activeInHierarchy());
    Entity& hive = f.spawn("templates/hazards/MinionHive.json", {0, 5, 0});
    f.run(1);  // its start hook: the count begins
    double started = f.clock();
    (void)hive;
    std::vector<game::AI1*> minions;
    std::vector<double> at;
    // Splits come at 5 s and one frame, then at 10 s and two frames; 10.6 s takes in both and ends
    // well before a third.
    for (double end = f.clock() + 10.6; f.clock() < end;) {
        f.run(1);
        for (Entity* e : f.t.world->findAllWithTag("EnemyUnit")) {
            auto* ai = e->getComponent<game::AI1>();
            // Skips tagged entities without this AI and minions seen on earlier frames, so each
            // minion is examined once, on its first frame.
            if (!ai || std::find(minions.begin(), minions.end(), ai) != minions.end()) continue;
            minions.push_back(ai);
            at.push_back(f.clock());
            // Read in the very frame of the split, so the list is what was handed over. The
            // comparison is ordered: west, created first, comes before east.
            std::vector<engine::EntityRef> targets = ai->targets();
            EXPECT_EQ(targets, (std::vector<engine::EntityRef>{west.ref(), east.ref()}))
                << "the living heroes, handed over at the split";
            EXPECT_EQ(e->position(), Vec3(0, 4, 0)) << "at the enemies' respawn point";
        }
    }
    ASSERT_EQ(at.size(), 2u);
    expectStrictCooldown(at, started, 5, "splits");
}

TEST(SpawnOnDestroy, LeavesItsObjectBehindWhenDestroyedInPlayButNotAtASceneChange) {
    HazardField f;
    const std::string leaver = R"({"name": "Leaver", "components": {
        "SpawnOnDestroy": {"objectToSpawn": "templates/hazards/Crumb.json"}}})";
    Entity& inPlay = f.spawnJson("Leaver", leaver, {1.5f, -2, 0});
    // A rotation other than 0 shows that the crumb takes over the facing as well as the place.
    inPlay.setRotation(30);
    f.run(1);
    f.t.world->destroy(inPlay);
    f.run(1);
    Entity* crumb = f.t.world->findByName("Crumb");
    ASSERT_TRUE(crumb);
    EXPECT_EQ(crumb->position(), Vec3(1.5f, -2, 0));
    EXPECT_FLOAT_EQ(crumb->rotation(), 30);

    f.spawnJson("Leaver", leaver);
    f.t.world->scenes().loadFile(ST_TEST_DATA "/heroes/Field.json");
    f.run(1);
    // Covers two crumbs: the one dropped in play must go with the old scene, and the second leaver
    // must not drop another while it is being unloaded.
    EXPECT_EQ(f.countNamed("Crumb"), 0) << "nothing outlives the scene it was left in";
}
