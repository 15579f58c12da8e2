// Health on a unit loaded from a scene: hits, the lethal hit, its effect and
// events, the sounds and their failure lines, and the dead unit's immunity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_health_bar.h"
#include "sound/sound_manager.h"
#include "support/test_world.h"
#include "units/health.h"

using engine::Entity;
using engine::EntityRef;

namespace {

struct HealthTest : ::testing::Test {
    testing_support::TestWorld t;
    Entity* unit = nullptr;
    game::Health* health = nullptr;
    engine::HealthBar* bar = nullptr;
    std::vector<float> hits;
    std::vector<EntityRef> deaths;
    engine::Connection heardHits, heardDeaths;

    // Hero 0 at level 2: 20 + 4 hit points.
    void SetUp() override {
        t.prefs.setInt("Hero_0_Level", 2);
        t.world->scenes().loadNow(ST_TEST_DATA "/units/Wounded.json");
        t.run(1);
        unit = t.world->findByName("Unit");
        ASSERT_TRUE(unit);
        health = unit->getComponentInChildren<game::Health>();
        bar = unit->getComponentInChildren<engine::HealthBar>();
        ASSERT_TRUE(health && bar);
        heardHits = health->OnHit.subscribe([this](EntityRef who, float left) {
            EXPECT_EQ(who, unit->ref()) << "events carry the unit, not the child";
            hits.push_back(left);
        });
        heardDeaths = health->OnDeath.subscribe([this](EntityRef who) {
            EXPECT_TRUE(who->activeSelf()) << "listeners run before the unit goes";
            deaths.push_back(who);
        });
    }
    size_t deathEffects() const {
        size_t n = 0;
        for (Entity* e : t.world->allEntities()) n += e->name() == "DeathPuff" && !e->isDestroyPending();
        return n;
    }
};

}  // namespace

TEST_F(HealthTest, StartsFullAtTheStoredLevelsMaximumAndLeavesTheBarAlone) {
    EXPECT_EQ(health->GetCurrentHealth(), 24);
    EXPECT_EQ(bar->current, 1) << "the bar shows its own default until the first hit";
    EXPECT_EQ(bar->maximum, 1);
}

TEST_F(HealthTest, AHitLeavingExactlyZeroKillsAndOneLeavingAHundredthDoesNot) {
    struct Case {
        std::vector<float> damage;
        // The health after the last hit of the case: for {20, 4} it is 24 - 20 - 4 = 0.
        float left;
        bool dies;
    } cases[] = {
        {{24}, 0, true},
        {{23.99f}, 24 - 23.99f, false},
        {{20, 4}, 0, true},
        {{30}, -6, true},  // no clamping
        {{0}, 24, false},  // still a hit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("first hit " + std::to_string(c.damage.front()));
        // The cases share one unit. A lethal case leaves it empty and inactive, and an inactive
        // unit takes no hits, so both the health and the active flag are restored before the next
        // case.
        health->InitHealth(24);
        unit->setActive(true);
        hits.clear();
        deaths.clear();
        for (float d : c.damage) health->TakeDamage(d);
        // Each call counts as a hit, even one of 0 damage, so {20, 4} must give two entries.
        EXPECT_EQ(hits.size(), c.damage.size());
        // 23.99 leaves about 0.01, which is above zero, so the unit lives. 30 leaves -6, and the
        // event, the health and the bar all carry that negative value.
        EXPECT_FLOAT_EQ(hits.back(), c.left);
        EXPECT_FLOAT_EQ(health->GetCurrentHealth(), c.left);
        EXPECT_FLOAT_EQ(bar->current, c.left);
        EXPECT_EQ(bar->maximum, 24);
        EXPECT_EQ(deaths.size(), c.dies ? 1u : 0u);
        EXPECT_EQ(unit->activeSelf(), !c.dies);
    }
}

TEST_F(HealthTest, TheLethalHitPlacesTheDeathEffectWhereTheUnitStoodAndLogsNothing) {
    engine::LogCapture log;
    health->TakeDamage(100);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], unit->ref());
    EXPECT_FALSE(unit->activeSelf());
    ASSERT_EQ(deathEffects(), 1u);
    Entity* puff = t.world->findByName("DeathPuff");
    ASSERT_TRUE(puff);
    // The effect appears at the unit's own place in the scene, with no rotation.
    EXPECT_EQ(puff->position(), engine::Vec3(2, 3, 0));
    EXPECT_EQ(puff->rotation(), 0);
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
    EXPECT_EQ(log.count(engine::LogLevel::Message, "No audio clip selected"), 0u) << "both sounds have clips";
}

TEST_F(HealthTest, WithoutASoundManagerBothSoundsLogTheirLinesAndTheUnitStillDies) {
    t.world->destroy(*t.world->findByName("SoundManager"));
    // Destruction takes effect when a frame runs; the assertion below confirms that the manager is
    // gone before any hit is made.
    t.run(1);
    ASSERT_FALSE(game::SoundManager::Instance(*t.world));
    engine::LogCapture log;
    // 24 - 4 = 20 is not lethal, so only the hit sound is missed. The next hit of 20 reaches 0 and
    // misses both sounds, which makes three errors in all.
    health->TakeDamage(4);
    EXPECT_EQ(health->GetCurrentHealth(), 20);
    EXPECT_EQ(log.count(engine::LogLevel::Error, "No Sound for hit was found"), 1u);
    EXPECT_EQ(log.count(engine::LogLevel::Error, "No Sound for death was found"), 0u);
    health->TakeDamage(20);
    EXPECT_EQ(log.count(engine::LogLevel::Error, "No Sound for hit was found"), 2u);
    EXPECT_EQ(log.count(engine::LogLevel::Error, "No Sound for death was found"), 1u);
    EXPECT_EQ(log.errorCount(), 3u) << log.joined();
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_FALSE(unit->activeSelf());
}

TEST_F(HealthTest, ASecondLethalHitOnADeadUnitChangesNothingNotEvenInsideTheDeathListeners) {
    // A listener that hits again while the unit is still active, as a second
    // projectile of the same physics step would.
    engine::Connection hitAgain = health->OnDeath.subscribe([this](EntityRef) { health->TakeDamage(10); });
    health->TakeDamage(24);
    health->TakeDamage(10);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(health->GetCurrentHealth(), 0);
    EXPECT_EQ(deathEffects(), 1u);

    // Brought back (the respawn): it can die once more.
    health->ResetHealth();
    unit->setActive(true);
    EXPECT_EQ(bar->current, 24) << "the reset shows the full bar";
    health->TakeDamage(30);
    EXPECT_EQ(deaths.size(), 2u);
}

TEST_F(HealthTest, AnInactiveUnitTakesNoHits) {
    unit->setActive(false);
    health->TakeDamage(5);
    EXPECT_EQ(health->GetCurrentHealth(), 24);
    EXPECT_TRUE(hits.empty());
}

// 24 - 10 = 14, then 14 + 4 = 18, and adding 100 stops at 24 rather than 118. The bar keeps the 14
// that the hit gave it.
TEST_F(HealthTest, RegenerationStopsAtTheMaximum) {
    health->TakeDamage(10);
    health->RegenerateHealth(4);
    EXPECT_EQ(health->GetCurrentHealth(), 18);
    health->RegenerateHealth(100);
    EXPECT_EQ(health->GetCurrentHealth(), 24);
    EXPECT_EQ(bar->current, 14) << "regeneration does not touch the bar";
}
