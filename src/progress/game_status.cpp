#include "progress/game_status.h"

#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/data/fields.h"
#include "foundation/hero_data.h"
#include "engine/data/prefs_store.h"
#include "engine/core/world.h"

namespace game {

namespace {

template <typename T>
struct SavedField {
    std::string key;
    T* field;
    T whenAbsent;
};
using SavedKey = std::variant<SavedField<int>, SavedField<float>, SavedField<std::string>>;

// The saved keys in their load order, each with its field and its value when absent.
std::vector<SavedKey> savedKeys(GameStatus& s) {
    std::vector<SavedKey> keys{
        SavedField<float>{"currentXP", &s.currentXP, 0.0f},
        SavedField<float>{"xpToNextLevel", &s.xpToNextLevel, 1000.0f},
        SavedField<int>{"xpLevel", &s.xpLevel, 3},
        SavedField<int>{"coins", &s.coins, 0},
        SavedField<std::string>{"lastScene", &s.lastScene, "HomeMenu"},
        SavedField<int>{"lastLevelCosen", &s.lastLevelCosen, 3},
        SavedField<int>{"isToLevel", &s.isToLevel, 0},
    };
    for (int slot = 0; slot < 3; ++slot)
        keys.push_back(SavedField<int>{"player" + std::to_string(slot + 1), &s.deckPlayers[slot], slot + 1});
    for (int level = 1; level <= 10; ++level)
        keys.push_back(SavedField<int>{"starslevel" + std::to_string(level), &s.starsInLevels[level - 1], 0});
    for (int level = 1; level <= 10; ++level)
        keys.push_back(SavedField<int>{"playedlevel" + std::to_string(level), &s.levelsPlayed[level - 1], 0});
    for (int id = 0; id < 6; ++id)  // the three starting heroes are owned, the others not bought
        keys.push_back(SavedField<int>{HeroData::levelKey(id), &s.heroLevels[id], id < 3 ? 1 : 0});
    for (int k = 0; k < 3; ++k)
        keys.push_back(SavedField<int>{HeroData::levelKey(100 + k), &s.enemyLevels[k], 1});
    keys.push_back(SavedField<int>{"tutorialPlayed", &s.tutorialPlayed, 0});
    keys.push_back(SavedField<int>{"sweetsHintShown", &s.sweetsHintShown, 0});
    return keys;
}

int readValue(const engine::PrefsStore& store, const std::string& key, int whenAbsent) {
    return store.getInt(key, whenAbsent);
}
float readValue(const engine::PrefsStore& store, const std::string& key, float whenAbsent) {
    return store.getFloat(key, whenAbsent);
}
std::string readValue(const engine::PrefsStore& store, const std::string& key, const std::string& whenAbsent) {
    return store.getString(key, whenAbsent);
}
void writeValue(engine::PrefsStore& store, const std::string& key, int v) { store.setInt(key, v); }
void writeValue(engine::PrefsStore& store, const std::string& key, float v) { store.setFloat(key, v); }
void writeValue(engine::PrefsStore& store, const std::string& key, const std::string& v) { store.setString(key, v); }

// An integer product, so a huge edited level cannot overflow.
float xpNeededAfter(int level) { return static_cast<float>(int64_t{level} * 1000); }

}  // namespace

const engine::FieldTable<GameStatus> GameStatus::fields{
    engine::field("s1", &GameStatus::s1),
    engine::field("s2", &GameStatus::s2),
    engine::field("s3", &GameStatus::s3),
    engine::field("s4", &GameStatus::s4),
    engine::field("s5", &GameStatus::s5),
    engine::field("s6", &GameStatus::s6),
    engine::field("f1", &GameStatus::f1),
    engine::field("f2", &GameStatus::f2),
    engine::field("f3", &GameStatus::f3),
    engine::operation("FromLevel", &GameStatus::FromLevel),
    engine::operation("LevelUpCheck", &GameStatus::LevelUpCheck),
    engine::operation("save", &GameStatus::save),
};

void GameStatus::onStart() {
    load();
    GameStatusUpdate.raise(true);
}

void GameStatus::onApplicationFocus(bool hasFocus) {
    if (!hasFocus) save();
}

void GameStatus::onDestroy() { save(); }

void GameStatus::load() {
    // Without a store every key reads as absent, as at a first start.
    const engine::PrefsStore* store = world().prefs();
    for (SavedKey& key : savedKeys(*this))
        std::visit([&](auto& saved) { *saved.field = store ? readValue(*store, saved.key, saved.whenAbsent) : saved.whenAbsent; },
                   key);
    xpToNextLevel = xpNeededAfter(xpLevel);
    ownDeckHeroes(world().prefs());
    loaded_ = true;
}

// The empty store's deck holds hero 3, whose level reads 0 (not bought): it
// would fight one gain below its base values and show unbought in the
// collection. A hero that stands in the deck is owned, at level 1 at least.
// A level of 0 already saved is put right in the store at once too, since
// the units of a battle read it from there in their start hooks, after this
// load; an absent key already reads as 1 there.
void GameStatus::ownDeckHeroes(engine::PrefsStore* store) {
    for (int id : deckPlayers) {
        if (id < 0 || id >= static_cast<int>(heroLevels.size()) || heroLevels[id] >= 1) continue;
        heroLevels[id] = 1;
        if (store && store->hasKey(HeroData::levelKey(id))) store->setInt(HeroData::levelKey(id), 1);
    }
}

void GameStatus::save() {
    engine::PrefsStore* store = world().prefs();
    if (!loaded_ || !store) return;
    for (SavedKey& key : savedKeys(*this))
        std::visit([&](auto& saved) { writeValue(*store, saved.key, *saved.field); }, key);
}

void GameStatus::FromLevel(bool isGoingToLevel) { isToLevel = isGoingToLevel ? 1 : 0; }

int GameStatus::heroLevelOf(int heroId) const {
    bool kept = heroId >= 0 && heroId < static_cast<int>(heroLevels.size());
    return kept ? heroLevels[heroId] : 0;
}

bool GameStatus::isInDeck(int heroId) const {
    return std::find(deckPlayers.begin(), deckPlayers.end(), heroId) != deckPlayers.end();
}

bool GameStatus::LevelUpCheck() {
    if (currentXP < xpToNextLevel) return false;
    currentXP -= xpToNextLevel;
    xpLevel += 1;
    xpToNextLevel = xpNeededAfter(xpLevel);
    return true;
}

}  // namespace game
