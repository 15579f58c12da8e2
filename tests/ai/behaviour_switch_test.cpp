// AILogic on a real field: switching only changes which behaviour is
// enabled. Routines already running go on, so switching back and forth
// leaves several routines on one unit, each paying for its own orders.
#include <gtest/gtest.h>

#include "ai/ai1.h"
#include "ai/ai2.h"
#include "ai/ai_field.h"

using ai_testing::AIField;
using engine::Entity;

namespace {

struct SwitchTest : ::testing::Test, AIField {};

}  // namespace

TEST_F(SwitchTest, SwitchingBackAndForthLeavesTwoAttackRoutinesThatEachPayForAnOrder) {
    Entity& heroA = hero("HeroA", {5, 0, 0});
    Entity& enemy = attacker({-7, 0, 0});
    auto& attack = *enemy.getComponent<game::AI1>();
    auto& pickups = *enemy.getComponent<game::AI2>();
    begin();
    makeSturdy(enemy);
    kill(heroA);  // the first choice, at 0.3 s, finds only a dead hero

    // 5.3 s: no target, so pickups; there are none, so back to attacking at once.
    runTo(5.4);
    EXPECT_TRUE(attack.enabled());
    EXPECT_FALSE(pickups.enabled());

    heroA.setActive(true);  // the hero comes back, as the respawn brings it
    controller(heroA).Start();
    health(heroA).ResetHealth();
    ai_testing::Payments payments(*this);
    while (sinceStart() < 6.4) {
        t.run(1);
        payments.sample();
    }
    EXPECT_EQ(attackOrder(enemy), heroA.ref());
    EXPECT_EQ(payments.count, 2) << "the new routine ordered at 5.6 s, the first one again at 6.3 s";
}
