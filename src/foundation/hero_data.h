#pragma once
// One kind of unit, a player hero or an enemy type: base numbers, their gain
// per level, projectile, portrait and card prices. The hero's level is not
// part of the asset: the level getters read "Hero_{id}_Level" from the
// preference store on every call, so one asset serves every level.
//
// File (assets/data/heroes/Hero0.json):
//   {"type": "HeroData", "_heroId": 0, "heroName": "Candy Knight", "_team": "HeroUnit", "_moveSpeed": 2.5,
//    "_levelUpGain_moveSpeed": 0.1, ..., "upgradeCosts": [100, 150, 250, 400]}
#include <string>
#include <vector>

#include "foundation/team.h"
#include "engine/data/data_asset.h"
#include "engine/data/field_values.h"

namespace game {

class HeroData : public engine::DataAsset {
public:
    // "Hero_" + id in decimal + "_Level".
    static std::string levelKey(int heroId);

    // base + gain x (level - 1), level 1 when the key is absent.
    float getMovementSpeed() const;
    float getMaxHealth() const;
    float getDamage() const;
    float getRange() const;
    float getCooldown() const;
    float getProjSpeed() const;

    // By level, clamped: a level at or past the end reads the last entry, a
    // negative one entry 0 (an edited store or an over-upgraded hero must not
    // read past the list).
    int getUpgradeCost() const;
    int getStarsToUpgrade() const;
    // No price of its own for the stored level: nothing more to upgrade.
    bool isMaxLevel() const;

    // The stored level, -1 when absent.
    int getHeroLevel() const;
    void setHeroLevel(int level);

    int getHeroId() const { return _heroId; }
    // The name cards and panels show: the authored one, else "Hero {id}".
    std::string getHeroName() const;
    Team getTeam() const { return _team; }
    const engine::TemplateRef& getProjectile() const { return _projectile; }
    float getProjectileOffsetValue() const { return _projectileOffsetValue; }
    const engine::PictureRef& getHeroImage() const { return _heroImage; }
    int getStarsToBuy() const { return starsToBuy; }
    // The two card states live in memory only, for the application's run.
    int getCardStatus() const { return cardStatus; }
    int getUpgradestatus() const { return upgradestatus; }
    void setCardStatus(int cardStat) { cardStatus = cardStat; }
    void setUpgradestatus(int upgradeStat) { upgradestatus = upgradeStat; }

    static const engine::FieldTable<HeroData> fields;

private:
    int storedLevel(int whenAbsent) const;
    float atLevel(float base, float gainPerLevel) const;

    int _heroId = 0;
    std::string heroName;  // as the player reads it ("Candy Knight"); empty: none authored
    Team _team = Team::HeroUnit;
    float _moveSpeed = 0;        // world units per second
    float _maxHealth = 0;
    float _damage = 0;           // per hit
    float _range = 0;            // attack and sight, world units
    float _cooldown = 0;         // seconds between attacks
    engine::TemplateRef _projectile;
    float _projSpeed = 0;
    float _projectileOffsetValue = 0;  // degrees
    float _levelUpGain_moveSpeed = 0;
    float _levelUpGain_maxHealth = 0;
    float _levelUpGain_damage = 0;
    float _levelUpGain_cooldown = 0;   // negative shortens the cooldown
    float _levelUpGain_projSpeed = 0;
    float _levelUpGain_range = 0;
    engine::PictureRef _heroImage;
    // Entry L: the coin price of the upgrade from level L (entry 0 buys the hero).
    std::vector<int> upgradeCosts{100, 100, 100, 100};
    // Entry L: the player level needed for the upgrade from level L.
    std::vector<int> starsToUpgrade{0, 0, 0, 0};
    int cardStatus = 0;
    int upgradestatus = 0;
    int starsToBuy = 0;  // player level needed to buy
};

}  // namespace game
