// The flash and the kill sound in a real battle, Level1 as nobody plays it:
// a hero hit and killed mid-flash goes to the respawn and comes back in its
// own colours, flashing again at its next hit; a hero's kill of an enemy
// plays the battle manager's EnemyKilled once and flashes the hero, an
// enemy's kill of a hero neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "battle/battle_manager.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "play/battle_play.h"
#include "sound/sound_manager.h"
#include "support/battle_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace {

struct BattleFeedback : ::testing::Test {
    testing_support::BattleWorld t;
    play::Battle battle{*t.world, {.seed = 3, .player = play::Player::Idle, .scene = "Level1"}};
    std::vector<game::Sound> played;

    void SetUp() override {
        for (int frame = 0; frame < 4 * 60; ++frame) battle.playFrame();  // past the countdown
        heardSounds = game::SoundManager::Instance(*t.world)->OnPlaySound.subscribe([this](game::Sound s) { played.push_back(s); });
    }
    engine::Entity& first(const char* team) {
        for (engine::Entity* e : t.world->findAllWithTag(team))
            if (e->getComponent<game::HeroUnit>()) return *e;
        throw std::runtime_error("no unit of the team on the field");
    }
    static game::Health& health(engine::Entity& unit) { return *unit.getComponentInChildren<game::Health>(); }
    static engine::SpriteRenderer& sprite(engine::Entity& unit) {
        return *unit.getComponentInChildren<engine::SpriteRenderer>();
    }
    int times(game::Sound sound) const { return static_cast<int>(std::count(played.begin(), played.end(), sound)); }
    engine::Connection heardSounds;
};

}  // namespace

TEST_F(BattleFeedback, AHeroKilledMidFlashComesBackFromTheRespawnInItsOwnColours) {
    engine::Entity& hero = first("HeroUnit");
    engine::Entity& enemy = first("EnemyUnit");
    const engine::Color own = sprite(hero).color;
    health(hero).TakeDamage(1, enemy.ref());
    ASSERT_GT(sprite(hero).flash.a, 0) << "mid-flash";
    health(hero).TakeDamage(1000, enemy.ref());
    EXPECT_FALSE(hero.activeSelf()) << "parked by the respawn";
    EXPECT_EQ(times(game::Sound::EnemyKilled), 0) << "an enemy's kill is no hero's";
    EXPECT_EQ(sprite(enemy).flash.a, 0) << "nor does the enemy flash for it";

    for (int frame = 0; frame < 30 * 60 && !hero.activeSelf(); ++frame) battle.playFrame();
    ASSERT_TRUE(hero.activeSelf()) << "back from the respawn";
    EXPECT_EQ(sprite(hero).flash.a, 0);
    EXPECT_EQ(sprite(hero).color, own);
    health(hero).TakeDamage(1, enemy.ref());
    EXPECT_GT(sprite(hero).flash.a, 0) << "and flashes again at its next hit";
}

TEST_F(BattleFeedback, AHerosKillOfAnEnemyPlaysTheKillSoundOnceAndFlashesTheHero) {
    engine::Entity& hero = first("HeroUnit");
    engine::Entity& enemy = first("EnemyUnit");
    health(enemy).TakeDamage(1000, hero.ref());
    EXPECT_EQ(times(game::Sound::EnemyKilled), 1);
    EXPECT_EQ(times(game::Sound::HeroDie), 1) << "over the death's own sound";
    EXPECT_GT(sprite(hero).flash.a, 0);
    battle.playFrame();
    EXPECT_EQ(times(game::Sound::EnemyKilled), 1) << "once per kill";
}
