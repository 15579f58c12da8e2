// The enemy behaviours in a whole scene of assets/, run headless: three
// heroes standing at the bottom, an attacker and a pickup collector at the
// top, pickups appearing at random free places. The same seed plays the
// same match.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "objectives/sugar_manager.h"
#include "engine/core/entity.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace {

struct Match {
    std::vector<float> scores;
    std::vector<std::string> attackerOrders;  // each new order target, by name
    std::vector<std::string> heroesHit;
    std::vector<engine::Vec3> endPositions;
    std::string weakestAtStart;  // the fewest hit points, the earliest among equals
    friend bool operator==(const Match&, const Match&) = default;
};

Match play(double seconds) {
    testing_support::TestWorld t;
    engine::World& world = *t.world;
    world.scenes().loadNow(ST_ASSETS_DIR "/scenes/AITest.json");
    Match match;
    std::vector<engine::Connection> listening;
    listening.push_back(world.findComponent<game::SugarManager>()->OnScoreChange.subscribe(
        [&](float s) { match.scores.push_back(s); }));
    for (const char* name : {"Hero0", "Hero1", "Hero2"})
        listening.push_back(world.findByName(name)->getComponentInChildren<game::Health>()->OnHit.subscribe(
            [&match, name](engine::EntityRef, float) { match.heroesHit.push_back(name); }));
    engine::Entity* attacker = world.findByName("Attacker");
    std::vector<engine::Entity*> units = world.allEntities();

    t.run(1);  // the heroes take their hit points from their data
    float lowest = 0;
    for (const char* name : {"Hero0", "Hero1", "Hero2"}) {
        float h = world.findByName(name)->getComponentInChildren<game::Health>()->GetCurrentHealth();
        if (match.weakestAtStart.empty() || h < lowest) {
            match.weakestAtStart = name;
            lowest = h;
        }
    }

    engine::EntityRef lastOrder;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        t.run(1);
        engine::EntityRef order = attacker->getComponent<game::HeroUnit>()->GetHeroTargetObj();
        if (order && order != lastOrder) match.attackerOrders.push_back(order->name());
        lastOrder = order;
    }
    for (engine::Entity* e : units)
        if (e->getComponent<game::HeroUnit>()) match.endPositions.push_back(e->position());
    return match;
}

}  // namespace

TEST(AIScene, TheAttackerGoesForTheWeakestHeroTheCollectorForPickupsAndTheSameSeedPlaysTheSameMatch) {
    Match first = play(40);
    ASSERT_FALSE(first.attackerOrders.empty());
    EXPECT_EQ(first.attackerOrders.front(), first.weakestAtStart);
    EXPECT_NE(std::find(first.heroesHit.begin(), first.heroesHit.end(), first.weakestAtStart), first.heroesHit.end())
        << "the attacker came within range of it";
    int takenByEnemies = 0;
    for (size_t i = 0; i < first.scores.size(); ++i) takenByEnemies += first.scores[i] < (i ? first.scores[i - 1] : 0);
    EXPECT_GE(takenByEnemies, 3) << "the collector walks from pickup to pickup: " << ::testing::PrintToString(first.scores);

    EXPECT_EQ(play(40), first);
}
