/*
 * Loads a hero's numbers through the field table and combines them with the level kept in the
 * preference store. The stat getters go through atLevel and the price getters through
 * entryForLevel, both fed by storedLevel, which finds the store through the current world. The
 * level is not cached, and its key depends on the id alone, so assets with the same id share one
 * level.
 */
#include "foundation/hero_data.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/data/fields.h"
#include "engine/data/prefs_store.h"
#include "engine/core/world.h"

namespace game {

namespace {

// Null when there is no current world or it has no store; callers must check.
engine::PrefsStore* prefs() {
    engine::World* world = engine::World::current();
    return world ? world->prefs() : nullptr;
}

// Lists read by level are clamped to their ends, so they need one entry at least.
engine::FieldEntry<HeroData> byLevelList(std::string name, std::vector<int> HeroData::*member) {
    engine::FieldEntry<HeroData> entry;
    entry.name = std::move(name);
    entry.typeName = &engine::FieldTypeName<std::vector<int>>::get;
    entry.read = [member](HeroData& data, const engine::Json& j, engine::LoadContext& ctx) {
        engine::FieldCodec<std::vector<int>>::read(data.*member, j, ctx);
        // Checked after the read, because entryForLevel computes size() - 1, which would wrap
        // around for an empty list.
        if ((data.*member).empty()) ctx.expected("an array with an entry for each level", j);
    };
    return entry;
}

int entryForLevel(const std::vector<int>& byLevel, int level) {
    assert(!byLevel.empty() && "the loader refuses empty level lists");
    // The sign is tested before the cast, since -1 as size_t would be huge and pick the last
    // entry. With four entries, level -1 reads entry 0, level 2 entry 2 and level 7 entry 3.
    size_t index = level < 0 ? 0 : std::min(static_cast<size_t>(level), byLevel.size() - 1);
    return byLevel[index];
}

}  // namespace

const engine::FieldTable<HeroData> HeroData::fields{
    engine::field("_heroId", &HeroData::_heroId),
    engine::field("heroName", &HeroData::heroName),
    engine::field("_team", &HeroData::_team),
    engine::field("_moveSpeed", &HeroData::_moveSpeed),
    engine::field("_maxHealth", &HeroData::_maxHealth),
    engine::field("_damage", &HeroData::_damage),
    engine::field("_range", &HeroData::_range),
    engine::period("_cooldown", &HeroData::_cooldown),
    engine::field("_projectile", &HeroData::_projectile),
    engine::field("_projSpeed", &HeroData::_projSpeed),
    engine::field("_projectileOffsetValue", &HeroData::_projectileOffsetValue),
    engine::field("_levelUpGain_moveSpeed", &HeroData::_levelUpGain_moveSpeed),
    engine::field("_levelUpGain_maxHealth", &HeroData::_levelUpGain_maxHealth),
    engine::field("_levelUpGain_damage", &HeroData::_levelUpGain_damage),
    engine::field("_levelUpGain_cooldown", &HeroData::_levelUpGain_cooldown),
    engine::field("_levelUpGain_projSpeed", &HeroData::_levelUpGain_projSpeed),
    engine::field("_levelUpGain_range", &HeroData::_levelUpGain_range),
    engine::field("_heroImage", &HeroData::_heroImage),
    byLevelList("upgradeCosts", &HeroData::upgradeCosts),
    byLevelList("starsToUpgrade", &HeroData::starsToUpgrade),
    engine::field("cardStatus", &HeroData::cardStatus),
    engine::field("upgradestatus", &HeroData::upgradestatus),
    engine::field("starsToBuy", &HeroData::starsToBuy),
};

std::string HeroData::getHeroName() const {
    return heroName.empty() ? "Hero " + std::to_string(_heroId) : heroName;
}

std::string HeroData::levelKey(int heroId) { return "Hero_" + std::to_string(heroId) + "_Level"; }

// The caller chooses what a missing level means: the stat and price getters pass 1, getHeroLevel
// passes -1. A missing store counts as a missing key.
int HeroData::storedLevel(int whenAbsent) const {
    engine::PrefsStore* store = prefs();
    return store ? store->getInt(levelKey(_heroId), whenAbsent) : whenAbsent;
}

float HeroData::atLevel(float base, float gainPerLevel) const {
    // Levels above the first, as an integer first; 64 bits so that an edited
    // store holding the lowest int cannot overflow.
    int64_t levelsAboveFirst = int64_t{storedLevel(1)} - 1;
    // Base 2.5 with gain 0.1 gives 2.7 at level 3. The level is not clamped, so a stored 0 takes
    // one gain off and gives 2.4.
    return base + gainPerLevel * static_cast<float>(levelsAboveFirst);
}

float HeroData::getMovementSpeed() const { return atLevel(_moveSpeed, _levelUpGain_moveSpeed); }
float HeroData::getMaxHealth() const { return atLevel(_maxHealth, _levelUpGain_maxHealth); }
float HeroData::getDamage() const { return atLevel(_damage, _levelUpGain_damage); }
float HeroData::getRange() const { return atLevel(_range, _levelUpGain_range); }
float HeroData::getCooldown() const { return atLevel(_cooldown, _levelUpGain_cooldown); }
float HeroData::getProjSpeed() const { return atLevel(_projSpeed, _levelUpGain_projSpeed); }

// A hero without a stored level is priced as level 1; entry 0 of a longer list is reached only by
// a stored level of 0 or less.
int HeroData::getUpgradeCost() const { return entryForLevel(upgradeCosts, storedLevel(1)); }
int HeroData::getStarsToUpgrade() const { return entryForLevel(starsToUpgrade, storedLevel(1)); }
// With four prices, levels 0 to 3 have their own and level 4 is the maximum. getUpgradeCost still
// returns the last price there, so it cannot tell that upgrading is over.
bool HeroData::isMaxLevel() const { return storedLevel(1) >= static_cast<int>(upgradeCosts.size()); }

// Here -1 keeps a hero with no stored level distinct from one stored at level 1, which the stat
// getters treat alike.
int HeroData::getHeroLevel() const { return storedLevel(-1); }

// Without a store the level is dropped silently. The value is stored unchecked; the readers handle
// out-of-range levels.
void HeroData::setHeroLevel(int level) {
    if (engine::PrefsStore* store = prefs()) store->setInt(levelKey(_heroId), level);
}

}  // namespace game
