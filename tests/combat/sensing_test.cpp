// Sensing enemies with real trigger areas, and the bank that keeps them.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/combat_world.h"
#include "combat/scanner.h"
#include "combat/scanner_in.h"
#include "combat/scanner_out.h"
#include "combat/tag_scanner.h"
#include "combat/targets_bank.h"
#include "engine/physics/collider.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"
#include "units/health.h"

using combat_testing::CombatWorld;
using combat_testing::Heard;
using engine::Entity;
using engine::EntityRef;
using game::TargetsBank;

namespace {

// A hero of range 4 at the origin: inner area 3.5, outer 4. Units have a
// root collider of radius 0.5, so an enemy's centre enters the inner area
// below 4 and leaves the outer one beyond 4.5.
struct SensingFixture : ::testing::Test {
    // The body runs after every member is built, so the hero already stands in the world and both
    // recorders already listen to the bank. The sensing is wired before the first step, which lets
    // physics take in the areas before a test places anything.
    SensingFixture() {
        CombatWorld::wireSensing(hero);
        c.step();
    }
    // Stays the first member: members are built in the order they are declared, and the ones below
    // spawn into this world or take references from something in it.
    CombatWorld c;
    Entity& hero = c.spawn(combat_testing::kUnit, {0, 0, 0});
    TargetsBank& bank = *hero.getComponent<TargetsBank>();
    Heard added{bank.OnAddTargetToBank};
    Heard removed{bank.OnRemoveTargetFromBank};

    // Steps once after the move, so that the trigger enters and exits it causes have reached the
    // bank by the time the next assertion reads it.
    void moveTo(Entity& e, float x) {
        e.setPosition({x, 0, 0});
        c.step();
    }
};

}  // namespace

TEST_F(SensingFixture, TheAreasTakeTheirRadiiFromTheHeroRange) {
    EXPECT_FLOAT_EQ(hero.childByName("ScannerIn")->getComponent<engine::CircleCollider2D>()->radius(), 3.5f);
    EXPECT_FLOAT_EQ(hero.childByName("ScannerOut")->getComponent<engine::CircleCollider2D>()->radius(), 4.0f);
}

// The enemy's near edge lies 0.5 before its centre. At 4.2 that edge is at 3.7, outside the inner
// 3.5 but inside the outer 4, so the same position means "not added" on the way in and "kept" on
// the way out. At 3.8 the edge is at 3.3, which is inside both.
TEST_F(SensingFixture, AnEnemyInTheBandIsNotAddedAndOnceAddedStaysThereUntilItLeavesTheRange) {
    Entity& enemy = c.spawn(combat_testing::kEnemy, {10, 0, 0});
    c.step();
    moveTo(enemy, 4.2f);
    EXPECT_FALSE(bank.isThereATarget()) << "between range - 0.5 and range nothing is added";
    moveTo(enemy, 3.8f);
    ASSERT_TRUE(bank.isTargetInBank(enemy.ref()));
    moveTo(enemy, 4.2f);
    EXPECT_TRUE(bank.isTargetInBank(enemy.ref())) << "in the band an added enemy stays";
    moveTo(enemy, 10);
    EXPECT_FALSE(bank.isThereATarget());
    ASSERT_EQ(removed.count(), 1u);
    EXPECT_EQ(removed.entities[0], enemy.ref());
}

// Going back to 4.2 leaves the inner area but not the outer one, so nothing is removed in between.
// The second entry therefore meets an enemy that is still listed, and must neither duplicate nor
// announce it.
TEST_F(SensingFixture, AnEnemyEnteringTheInnerAreaTwiceIsListedAndAnnouncedOnce) {
    Entity& enemy = c.spawn(combat_testing::kEnemy, {10, 0, 0});
    c.step();
    moveTo(enemy, 3.8f);
    moveTo(enemy, 4.2f);
    moveTo(enemy, 3.8f);
    EXPECT_EQ(added.count(), 1u);
    EXPECT_EQ(bank.GetTargetsList().size(), 1u);
    EXPECT_TRUE(removed.entities.empty());
}

TEST_F(SensingFixture, AFriendIsNeverAddedAndItsLeavingIsReportedButRemovesNothing) {
    // Listens to the scanner itself rather than to the bank, because the two differ here: the
    // scanner reports the exit while the bank, which never listed the friend, stays silent.
    Heard exits{hero.getComponentInChildren<game::ScannerOut>()->OnObjExit};
    // At 3 the friend's edge is at 2.5, well inside the inner area, so a missing addition cannot
    // be put down to distance.
    Entity& friendly = c.spawn(combat_testing::kUnit, {3, 0, 0});
    c.step();
    moveTo(friendly, 10);
    EXPECT_TRUE(added.entities.empty());
    ASSERT_EQ(exits.count(), 1u) << "the untagged outer area counts every team unit as an enemy on leaving";
    EXPECT_EQ(exits.entities[0], friendly.ref());
    EXPECT_TRUE(removed.entities.empty());
}

TEST_F(SensingFixture, AHealthOnTheTargetItselfRemovesItOnceAtItsDeathWhateverTheSubscriptions) {
    // The Health child of an enemy unit, standing in as a target that
    // carries Health on its own entity.
    Entity& enemy = c.spawn(combat_testing::kEnemy, {10, 0, 0});
    c.step();
    Entity& target = *enemy.childByName("Health");
    target.setTag("EnemyUnit");
    auto& health = *target.getComponent<game::Health>();
    bank.AddTargetToBank(target.ref());
    // This removal leaves the first death subscription in place, which is why the second addition
    // brings the count to two.
    bank.RemoveTargetFromBank(target.ref());
    bank.AddTargetToBank(target.ref());
    EXPECT_EQ(health.OnDeath.subscriberCount(), 2u) << "one death subscription per addition";
    // The death reaches both subscriptions. Only the first finds the target still listed; the
    // other must not announce again, or the total below would be three instead of two.
    health.TakeDamage(1000);
    EXPECT_FALSE(bank.isTargetInBank(target.ref()));
    EXPECT_EQ(removed.count(), 2u) << "one removal by hand, one at the death";
}

TEST_F(SensingFixture, TheViewIsLiveAndAnEmptyBankShowsNothing) {
    // Taken while the bank is still empty and not fetched again, so whatever it shows later must
    // come from the live list and not from a copy.
    game::TargetsView view = bank.GetTargetsList();
    EXPECT_FALSE(bank.isThereATarget());
    EXPECT_TRUE(view.empty());
    Entity& a = c.world.createEntity("a");
    Entity& b = c.world.createEntity("b");
    bank.AddTargetToBank(a.ref());
    bank.AddTargetToBank(b.ref());
    bank.RemoveTargetFromBank(a.ref());
    // An entry added again goes to the end: the list runs a, b, then b, then b, a.
    bank.AddTargetToBank(a.ref());
    std::vector<EntityRef> seen(view.begin(), view.end());
    EXPECT_EQ(seen, (std::vector<EntityRef>{b.ref(), a.ref()})) << "later changes show through, in order";
}

TEST_F(SensingFixture, RemovingADestroyedTargetLogsTheBugAndStillAnnouncesTheRemoval) {
    Entity& doomed = c.world.createEntity("doomed");
    // The handle is taken while the entity still exists. After the destruction below, only the
    // handle may be used and no longer the reference.
    EntityRef ref = doomed.ref();
    bank.AddTargetToBank(ref);
    c.world.destroy(doomed);
    c.t.run(1);
    // Opened only now, so that the log it searches holds what the removal wrote and nothing from
    // the destruction.
    engine::LogCapture log;
    bank.RemoveTargetFromBank(ref);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Bug, null target"));
    EXPECT_EQ(removed.count(), 1u);
    EXPECT_FALSE(bank.isThereATarget());
}

TEST(OtherScanners, EachReportsOnlyTheCandidatesItsRuleAccepts) {
    // Each scanner sits on a child of a hero-tagged holder; its own entity is
    // untagged. Candidates are bodies of each tag passing in and out.
    struct Case {
        // Must be one of the three names compared further down. Any other name would add no
        // scanner, and both lists would stay empty.
        const char* component;
        const char* candidateTag;
        // Kept apart because the two rules can differ: an untagged Scanner ignores a HeroUnit that
        // enters but reports the same unit when it leaves.
        bool enter, exit;
    } cases[] = {
        {"Scanner", "EnemyUnit", true, true},      {"Scanner", "HeroUnit", false, true},
        {"Scanner", "Untagged", false, false},     {"EnemyScanner", "HeroUnit", true, true},
        {"EnemyScanner", "EnemyUnit", false, false}, {"HeroScanner", "EnemyUnit", true, true},
        {"HeroScanner", "HeroUnit", false, false},
    };
    for (const Case& k : cases) {
        // Each row gets its own world, so no holder or candidate of an earlier row can enter this
        // area.
        CombatWorld c;
        Entity& holder = c.world.createEntity("holder");
        holder.setTag("HeroUnit");
        holder.addComponent<engine::Rigidbody2D>().setBodyType(engine::BodyType::Kinematic);
        Entity& area = c.world.createEntity("area", &holder);
        auto& circle = area.addComponent<engine::CircleCollider2D>();
        circle.setRadius(1);
        circle.setTrigger(true);
        std::vector<EntityRef> enters, exits;
        // Declared outside the lambda so that the subscriptions last through all the steps of the
        // case.
        engine::Connection entering, leaving;
        // Generic, since it needs nothing from a scanner but the two events under these names.
        auto listen = [&](auto& scanner) {
            entering = scanner.OnObjEnter.subscribe([&](EntityRef e) { enters.push_back(e); });
            leaving = scanner.OnObjExit.subscribe([&](EntityRef e) { exits.push_back(e); });
        };
        std::string name = k.component;
        if (name == "Scanner") listen(area.addComponent<game::Scanner>());
        if (name == "EnemyScanner") listen(area.addComponent<game::EnemyScanner>());
        if (name == "HeroScanner") listen(area.addComponent<game::HeroScanner>());
        // With radius 0.2 at distance 5 the body begins 3.8 clear of the area's edge, so the first
        // step sees it outside and the next move is a true entry.
        Entity& candidate = c.circle("candidate", k.candidateTag, "Default", {5, 0, 0}, 0.2f, false);
        c.step();
        candidate.setPosition({0, 0, 0});
        c.step();
        candidate.setPosition({5, 0, 0});
        c.step();
        std::string label = name + " with a candidate tagged " + k.candidateTag;
        EXPECT_EQ(enters.size(), k.enter ? 1u : 0u) << label;
        EXPECT_EQ(exits.size(), k.exit ? 1u : 0u) << label;
    }
}
