// AI2 on a real field: it sends the unit to the nearest pickup, keeps that
// aim until the pickup is gone, reports every 0.5 s while there is none (and
// AILogic then turns AI1 on), and aims afresh after the unit comes back.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ai1.h"
#include "ai/ai2.h"
#include "ai/ai_field.h"

using ai_testing::AIField;
using engine::Entity;
using engine::Vec3;

namespace {

struct PickupTest : ::testing::Test, AIField {
    game::AI2& ai(Entity& unit) const { return *unit.getComponent<game::AI2>(); }
};

struct NearestRow {
    const char* label;
    std::vector<Vec3> hills;  // in the order the scene search finds them
    int chosen;
};

}  // namespace

TEST(PickupBehaviour, TheUnitHeadsForTheNearestPickupInThePlaneTheFirstFoundAmongEquals) {
    const NearestRow rows[] = {
        {"equal distances: the first found", {{2, 0, 0}, {-2, 0, 0}}, 0},
        {"equal distances, other sides", {{0, -2, 0}, {0, 2, 0}, {2, 0, 0}}, 0},
        {"a later one that is nearer", {{3, 0, 0}, {0, -1, 0}}, 1},
        {"depth plays no part", {{1, 0, -9}, {1.5f, 0, 0}}, 0},
    };
    for (const NearestRow& row : rows) {
        SCOPED_TRACE(row.label);
        AIField field;
        std::vector<Entity*> hills;
        for (Vec3 at : row.hills) hills.push_back(&field.hill("Pickup", at));
        Entity& enemy = field.collector({0, 0, 0});
        field.begin();
        EXPECT_EQ(enemy.getComponent<game::AI2>()->currentTarget(), hills[row.chosen]->ref());
        EXPECT_NEAR(field.enemyBalance(), 10 - ai_testing::kEnemyCost, 0.05f) << "one paid order";

        Entity& aim = *hills[row.chosen];
        float before = AIField::distance(aim, enemy);
        field.runTo(0.5);
        EXPECT_LT(AIField::distance(aim, enemy), before - 0.3f) << "the unit walks to it";
    }
}

TEST_F(PickupTest, APickupStaysTheAimUntilItIsGoneThenTheNextNearestIsOrdered) {
    Entity& near = hill("Near", {3, 0, 0});
    Entity& far = hill("Far", {-6, 0, 0});
    Entity& enemy = collector({0, 0, 0});
    begin();
    ai_testing::Payments payments(*this);
    Entity& nearer = hill("Nearer", {1, 0, 0});  // appears later: the aim stays
    while (sinceStart() < 1) {
        t.run(1);
        payments.sample();
    }
    EXPECT_EQ(ai(enemy).currentTarget(), near.ref());
    EXPECT_EQ(payments.count, 0) << "no order while the aim exists";

    t.world->destroy(near);
    t.world->destroy(nearer);
    while (sinceStart() < 1.6) {
        t.run(1);
        payments.sample();
    }
    EXPECT_EQ(ai(enemy).currentTarget(), far.ref());
    EXPECT_EQ(payments.count, 1);
}

TEST_F(PickupTest, WithoutPickupsItReportsEveryHalfSecondAndAttacksHeroesInstead) {
    Entity& heroA = hero("HeroA", {5, 0, 0});
    Entity& enemy = collector({-7, 0, 0});
    std::vector<double> reports;
    engine::Connection heard = ai(enemy).OnNoHill.subscribe([&] { reports.push_back(sinceStart()); });
    begin();
    makeSturdy(enemy);
    ai_testing::Payments payments(*this);
    while (sinceStart() < 3.05) {
        t.run(1);
        payments.sample();
    }

    ASSERT_EQ(reports.size(), 7u) << "at 0, 0.5, ... 3 s";
    for (size_t i = 0; i < reports.size(); ++i) EXPECT_NEAR(reports[i], 0.5 * static_cast<double>(i), 0.05) << i;
    EXPECT_TRUE(enemy.getComponent<game::AI1>()->enabled());
    EXPECT_FALSE(ai(enemy).enabled()) << "switched off; its routine reports on";
    EXPECT_EQ(attackOrder(enemy), heroA.ref());
    EXPECT_EQ(payments.count, 1) << "AI1 was switched on once: one attack routine, one paid order";
}

// A respawned unit comes back elsewhere; keeping the old aim would leave it
// standing there until that pickup disappears.
TEST_F(PickupTest, AUnitThatComesBackAfterItsDeathHeadsForThePickupAgain) {
    Entity& pickup = hill("Pickup", {6, 0, 0});
    Entity& enemy = collector({-6, 0, 0});
    begin();
    runTo(1);
    ASSERT_EQ(ai(enemy).currentTarget(), pickup.ref());

    kill(enemy);
    ASSERT_FALSE(enemy.activeSelf());
    enemy.setPosition({-6, 4, 0});
    runTo(2);
    enemy.setActive(true);  // what the respawn does
    controller(enemy).Start();
    health(enemy).ResetHealth();
    float before = distance(pickup, enemy);
    runTo(4);
    EXPECT_EQ(ai(enemy).currentTarget(), pickup.ref());
    EXPECT_LT(distance(pickup, enemy), before - 2) << "a new order after the return";
}
