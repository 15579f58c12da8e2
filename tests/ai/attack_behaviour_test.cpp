// AI1 on a real field: it orders an attack on the weakest living hero, keeps
// that hero until it dies, gives up a refused order after waiting for the
// missing points, and reports when only dead heroes are left.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <string>
#include <vector>

#include "ai/ai1.h"
#include "ai/ai2.h"
#include "ai/ai_field.h"

using ai_testing::AIField;
using engine::Entity;
using engine::EntityRef;
using engine::LogLevel;

namespace {

// Three heroes far from the attacker, so that nothing fights before the test
// says so; the attacker needs about 4 s to come within range of them.
struct AttackField : AIField {
    std::array<Entity*, 3> heroes{};
    Entity* enemy = nullptr;

    void place() {
        heroes = {&hero("HeroA", {5, -4, 0}), &hero("HeroB", {5, 0, 0}), &hero("HeroC", {5, 4, 0})};
        enemy = &attacker({-7, 0, 0});
        begin();
        makeSturdy(*enemy);
    }
    game::AI1& ai() const { return *enemy->getComponent<game::AI1>(); }
};

struct AttackTest : ::testing::Test, AttackField {};

// Health 0 stands for a hero killed before the first choice, -1 for one
// destroyed.
struct WeakestRow {
    const char* label;
    std::array<float, 3> healths;
    int chosen;
};

}  // namespace

TEST(AttackBehaviour, TheFirstOrderGoesToTheWeakestLivingHeroTheEarliestAmongEquals) {
    const WeakestRow rows[] = {
        {"4, 2, 2: the earlier of the two weakest", {4, 2, 2}, 1},
        {"all equal: the first", {3, 3, 3}, 0},
        {"the last is weakest", {3, 3, 1}, 2},
        {"a dead hero is skipped", {0, 2, 3}, 1},
        {"a destroyed hero is skipped", {-1, 3, 2}, 2},
    };
    for (const WeakestRow& row : rows) {
        SCOPED_TRACE(row.label);
        AttackField field;
        field.place();
        for (size_t i = 0; i < field.heroes.size(); ++i) {
            float h = row.healths[i];
            if (h > 0) AIField::health(*field.heroes[i]).InitHealth(h);
            if (h == 0) AIField::kill(*field.heroes[i]);
            if (h < 0) field.t.world->destroy(*field.heroes[i]);
        }
        field.runTo(0.25);
        EXPECT_FALSE(AIField::attackOrder(*field.enemy)) << "the first choice comes 0.3 s after the start";
        field.runTo(0.4);
        EXPECT_EQ(AIField::attackOrder(*field.enemy), field.heroes[row.chosen]->ref());
        EXPECT_NEAR(field.enemyBalance(), 10 - ai_testing::kEnemyCost + 0.1f, 0.05f) << "the order was paid";
    }
}

TEST_F(AttackTest, TheChosenHeroStaysTheTargetUntilItDiesAndTheNextChoiceComesASecondAfterTheDeathIsSeen) {
    place();
    health(*heroes[0]).InitHealth(4);
    health(*heroes[1]).InitHealth(2);
    health(*heroes[2]).InitHealth(2);
    runTo(0.4);
    ASSERT_EQ(attackOrder(*enemy), heroes[1]->ref());

    runTo(1.0);
    health(*heroes[2]).TakeDamage(1.5f);  // now the weakest by far
    runTo(2.0);
    EXPECT_EQ(attackOrder(*enemy), heroes[1]->ref()) << "no change of target while the chosen hero lives";

    kill(*heroes[1]);  // seen by the watch at 2.3 s
    runTo(3.2);
    EXPECT_FALSE(attackOrder(*enemy)) << "the unit dropped the order on the dead hero; no choice yet";
    runTo(3.45);
    EXPECT_EQ(attackOrder(*enemy), heroes[2]->ref());
}

struct RefusedOrderTest : AttackTest {
    // Leaves the enemy team 1 point, held there until the refused first order.
    void placeWithOnePoint() {
        place();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool->CommandGoTo(controller(*enemy), {-7, 0}, true));
        ASSERT_FLOAT_EQ(enemyBalance(), 1);
        pool->TeamControlPointsPool = 1;
        runTo(0.5);
        ASSERT_FALSE(attackOrder(*enemy)) << "with 1 point an order costing 3 is refused";
        pool->TeamControlPointsPool = 10;  // from here the balance refills again
    }
};

TEST_F(RefusedOrderTest, ARefusedOrderIsNotRepeatedWhileItsHeroLives) {
    placeWithOnePoint();
    ai_testing::Payments payments(*this);
    while (sinceStart() < 8) {
        t.run(1);
        payments.sample();
    }
    EXPECT_EQ(payments.count, 0);
    EXPECT_FALSE(attackOrder(*enemy));
    EXPECT_NEAR(enemyBalance(), 8.5f, 0.05f) << "the points came back and were not spent";
}

TEST_F(RefusedOrderTest, ARefusedOrderWaitsForTheMissingPointsBeforeWatchingItsHero) {
    placeWithOnePoint();
    runTo(1.0);
    kill(*heroes[0]);  // during the 2-second wait, which ends at 2.3 s
    runTo(3.2);
    EXPECT_FALSE(attackOrder(*enemy));
    runTo(3.45);
    EXPECT_EQ(attackOrder(*enemy), heroes[1]->ref()) << "chosen one second after the wait";
}

TEST_F(AttackTest, WithOnlyDeadHeroesLeftItReportsFiveSecondsAfterTheChoiceAndGoesOnReporting) {
    place();
    Entity& pickup = hill("Pickup", {-7, 5, 0});
    std::vector<double> reports;
    engine::Connection heard = ai().OnNoTarget.subscribe([&] { reports.push_back(sinceStart()); });
    for (Entity* h : heroes) kill(*h);
    ASSERT_EQ(ai().targets().size(), 3u) << "the dead heroes stay listed";

    runTo(5.2);
    EXPECT_TRUE(reports.empty());
    runTo(5.4);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0], 5.3, 0.05);

    EXPECT_FALSE(ai().enabled());
    game::AI2& pickups = *enemy->getComponent<game::AI2>();
    EXPECT_TRUE(pickups.enabled());
    EXPECT_EQ(pickups.currentTarget(), pickup.ref());
    float before = distance(pickup, *enemy);
    runTo(7);
    EXPECT_LT(distance(pickup, *enemy), before - 2) << "the unit walks to the pickup";

    runTo(11.5);
    ASSERT_EQ(reports.size(), 2u) << "the disabled behaviour's routine runs on";
    EXPECT_NEAR(reports[1], 11.3, 0.1);
    EXPECT_FALSE(ai().enabled());
    EXPECT_TRUE(pickups.enabled());
}

TEST_F(AttackTest, AddedTargetsAreLoggedAndTheStartReplacesThem) {
    Entity& heroA = hero("HeroA", {5, -4, 0});
    Entity& stranger = hill("Stranger", {0, 0, 0});
    enemy = &attacker({-7, 0, 0});
    ai().addTraget(stranger.ref());
    ai().addTraget(heroA.ref());
    EXPECT_TRUE(log.contains(LogLevel::Message, "Added target: Stranger num of targets: 0")) << log.joined();
    EXPECT_TRUE(log.contains(LogLevel::Message, "Added target: HeroA num of targets: 1")) << log.joined();
    EXPECT_EQ(ai().targets(), (std::vector<EntityRef>{stranger.ref(), heroA.ref()}));

    Entity& heroB = hero("HeroB", {5, 0, 0});
    begin();
    EXPECT_EQ(ai().targets(), (std::vector<EntityRef>{heroA.ref(), heroB.ref()})) << "a fresh search of the heroes";
}
