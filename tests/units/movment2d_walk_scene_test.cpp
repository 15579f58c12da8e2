// The whole unit on the real walk-test scene: ordered to a point behind a
// rock, it walks round it, reports the end once, faces the way it walked,
// and then takes hits until it dies where it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/space_cal_tool.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/movment2d.h"

using engine::Entity;
using engine::Vec2;

namespace {

// The rock's box, from the field's west edge: x from -3 to 1.5, y from -0.3 to 0.3.
bool insideRock(Vec2 p) { return p.x < 1.5f && std::abs(p.y) < 0.3f; }

}  // namespace

TEST(UnitWalkScene, AUnitOrderedBehindTheRockWalksRoundItFacesItsWayAndDiesOfItsWounds) {
    testing_support::TestWorld t;
    engine::LogCapture log;
    t.world->scenes().loadNow(t.assets.fullPath("scenes/UnitWalkTest.json"));
    t.run(1);
    Entity* hero = t.world->findByName("Hero");
    Entity* goal = t.world->findByName("Goal");
    ASSERT_TRUE(hero && goal);
    auto* move = hero->getComponent<game::Movment2D>();
    auto* health = hero->getComponentInChildren<game::Health>();
    Entity* rotator = hero->childByName("Rotator");
    ASSERT_TRUE(move && health && rotator);

    int finished = 0;
    engine::Connection heardEnd = move->OnFinishMovment.subscribe([&] { ++finished; });
    move->GoTo(goal->position().xy());
    std::vector<Vec2> path{hero->position().xy()};
    for (int frame = 0; frame < 60 * 10 && finished == 0; ++frame) {
        t.run(1);
        if (hero->position().xy() != path.back()) path.push_back(hero->position().xy());
    }
    ASSERT_EQ(finished, 1) << "the walk ends within 10 s";
    t.runSeconds(1);
    EXPECT_EQ(finished, 1) << "and is reported once";

    EXPECT_LT((hero->position().xy() - goal->position().xy()).magnitude(), 0.2f);
    bool roundTheEnd = false;
    for (Vec2 p : path) {
        EXPECT_FALSE(insideRock(p)) << "walked through the rock at (" << p.x << ", " << p.y << ")";
        roundTheEnd = roundTheEnd || (std::abs(p.y) < 0.3f && p.x >= 1.5f);
    }
    EXPECT_TRUE(roundTheEnd) << "the way round the rock's east end";

    // The way it walked in its last steps, against where the rotator looks.
    ASSERT_GE(path.size(), 10u);
    Vec2 lastWay = path.back() - path[path.size() - 10];
    EXPECT_LT(game::SpaceCalTool::CalcDiffAngle(rotator->rotationQuat(), lastWay), 15.0f)
        << "rotator at " << rotator->rotation() << " degrees";

    int deaths = 0;
    engine::Connection heardDeath = health->OnDeath.subscribe([&](engine::EntityRef) { ++deaths; });
    Vec2 diedAt = hero->position().xy();
    for (int hit = 0; hit < 10 && hero->activeSelf(); ++hit) {
        health->TakeDamage(6);  // 20 hit points at level 1: the fourth hit kills
        t.runSeconds(0.2);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(hero->activeSelf());
    Entity* puff = t.world->findByName("DeathPuff");
    ASSERT_TRUE(puff);
    EXPECT_EQ(puff->position().xy(), diedAt);
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
    EXPECT_EQ(log.count(engine::LogLevel::Message, "No audio clip selected"), 0u);
}
