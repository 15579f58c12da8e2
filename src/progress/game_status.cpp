#include "progress/game_status.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/hero_data.h"
#include "engine/data/prefs_store.h"
#include "engine/core/world.h"

namespace game {

namespace {

// The range a saved number must lie in; an edited store's value outside it
// is clamped into it.
template <typename T>
struct Bounds {
    T least = std::numeric_limits<T>::lowest();
    T most = std::numeric_limits<T>::max();
};
template <>
struct Bounds<std::string> {};

template <typename T>
struct SavedField {
    std::string key;
    T* field;
    T whenAbsent;
    Bounds<T> bounds{};
};
using SavedKey = std::variant<SavedField<int>, SavedField<float>, SavedField<std::string>>;

// Below level 1 the next level would need no or negative experience, and
// visits of the home menu would gain levels (and add experience) for
// nothing. The caps keep the sums of play (rewards, level-ups,
// xpLevel x 1000) far from overflowing an int.
constexpr int kMostPlayerLevel = 9999;
constexpr int kMostHeroLevel = 99;
constexpr int kMostCoins = 999'999'999;
constexpr int kLevelCount = 10;
constexpr Bounds<int> kFlag{0, 1};
constexpr std::array<int, 3> kFirstDeck{1, 2, 3};

std::string deckKey(int slot) { return "player" + std::to_string(slot + 1); }

// The saved keys in their load order, each with its field and its value when absent.
std::vector<SavedKey> savedKeys(GameStatus& s) {
    std::vector<SavedKey> keys{
        SavedField<float>{"currentXP", &s.currentXP, 0.0f, {0.0f}},
        SavedField<float>{"xpToNextLevel", &s.xpToNextLevel, 1000.0f, {0.0f}},
        SavedField<int>{"xpLevel", &s.xpLevel, 3, {1, kMostPlayerLevel}},
        SavedField<int>{"coins", &s.coins, 0, {0, kMostCoins}},
        SavedField<std::string>{"lastScene", &s.lastScene, "HomeMenu"},
        SavedField<int>{"lastLevelCosen", &s.lastLevelCosen, 3, {1, kLevelCount}},
        SavedField<int>{"isToLevel", &s.isToLevel, 0, kFlag},
    };
    // Which heroes the deck may hold is decided once the hero levels are loaded.
    for (int slot = 0; slot < 3; ++slot)
        keys.push_back(SavedField<int>{deckKey(slot), &s.deckPlayers[slot], kFirstDeck[slot]});
    for (int level = 1; level <= 10; ++level)
        keys.push_back(SavedField<int>{"starslevel" + std::to_string(level), &s.starsInLevels[level - 1], 0, {0, 3}});
    for (int level = 1; level <= 10; ++level)
        keys.push_back(SavedField<int>{"playedlevel" + std::to_string(level), &s.levelsPlayed[level - 1], 0, kFlag});
    for (int id = 0; id < 6; ++id)  // the three starting heroes are owned, the others not bought
        keys.push_back(SavedField<int>{HeroData::levelKey(id), &s.heroLevels[id], id < 3 ? 1 : 0, {0, kMostHeroLevel}});
    for (int k = 0; k < 3; ++k)
        keys.push_back(SavedField<int>{HeroData::levelKey(100 + k), &s.enemyLevels[k], 1, {1, kMostHeroLevel}});
    keys.push_back(SavedField<int>{"tutorialPlayed", &s.tutorialPlayed, 0, kFlag});
    keys.push_back(SavedField<int>{"sweetsHintShown", &s.sweetsHintShown, 0, kFlag});
    return keys;
}

template <typename T>
constexpr const char* typeName() {
    if constexpr (std::is_same_v<T, int>) return "an int";
    else if constexpr (std::is_same_v<T, float>) return "a float";
    else return "a string";
}

std::string shown(int v) { return std::to_string(v); }
std::string shown(float v) { return fmt::format("{}", v); }
std::string shown(const std::string& v) { return "\"" + v + "\""; }

// Why `value` cannot stand as it is, with the value it stands as instead.
template <typename T>
std::optional<std::pair<std::string, T>> outOfBounds(const T& value, const SavedField<T>& saved) {
    if constexpr (std::is_same_v<T, std::string>) {
        return std::nullopt;
    } else {
        if constexpr (std::is_floating_point_v<T>)
            if (std::isnan(value)) return std::pair{"holds nan, which is no number", saved.whenAbsent};
        if (value < saved.bounds.least)
            return std::pair{"holds " + shown(value) + ", below its least " + shown(saved.bounds.least),
                             saved.bounds.least};
        if (value > saved.bounds.most)
            return std::pair{"holds " + shown(value) + ", above its most " + shown(saved.bounds.most),
                             saved.bounds.most};
        return std::nullopt;
    }
}

void writeValue(engine::PrefsStore& store, const std::string& key, int v) { store.setInt(key, v); }
void writeValue(engine::PrefsStore& store, const std::string& key, float v) { store.setFloat(key, v); }
void writeValue(engine::PrefsStore& store, const std::string& key, const std::string& v) { store.setString(key, v); }

// An edited or damaged store must not break the game: a value of another
// type, out of its range or no number is logged and replaced, and put right
// in the store at once, since some readers (the hero data getters) go to
// the store and not to this status. A number saved as the other numeric type
// is that number (the store's typed reads), so nothing the player had is lost.
template <typename T>
T loadKey(engine::PrefsStore& store, const SavedField<T>& saved, const std::string& owner) {
    const engine::PrefsStore::Found<T> found = store.find<T>(saved.key);
    std::optional<std::pair<std::string, T>> correction;
    if (found.value)
        correction = outOfBounds(*found.value, saved);
    else if (!found.mismatch.empty())
        correction = std::pair{"holds " + found.mismatch + ", not " + typeName<T>(), saved.whenAbsent};
    if (!correction) return found.value.value_or(saved.whenAbsent);
    engine::logError(fmt::format("GameStatus on {}: \"{}\" {}; loaded as {}", owner, saved.key, correction->first,
                                 shown(correction->second)));
    writeValue(store, saved.key, correction->second);
    return correction->second;
}

// The hero a deck slot takes when its own cannot stay: the first start's hero
// of the slot, or else the first owned hero the deck lacks; when no owned
// hero is left, the same choice among all heroes.
int deckHeroFor(int slot, const std::vector<int>& standing, const std::array<int, 6>& heroLevels) {
    const auto fits = [&](int id, bool mustOwn) {
        return std::find(standing.begin(), standing.end(), id) == standing.end() && (!mustOwn || heroLevels[id] >= 1);
    };
    for (bool mustOwn : {true, false}) {
        if (fits(kFirstDeck[slot], mustOwn)) return kFirstDeck[slot];
        for (int id = 0; id < static_cast<int>(heroLevels.size()); ++id)
            if (fits(id, mustOwn)) return id;
    }
    return kFirstDeck[slot];  // not reached: three slots never hold all six heroes
}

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
    engine::PrefsStore* store = world().prefs();
    for (SavedKey& key : savedKeys(*this))
        std::visit(
            [&](auto& saved) { *saved.field = store ? loadKey(*store, saved, entity().name()) : saved.whenAbsent; }, key);
    xpToNextLevel = xpNeededAfter(xpLevel);
    keepDeckPlayable(store);
    ownDeckHeroes(store);
    loaded_ = true;
}

// Three different heroes of the game, whatever the store says: a slot that
// names no hero of the game, or one an earlier slot already holds, takes
// another (deckHeroFor).
void GameStatus::keepDeckPlayable(engine::PrefsStore* store) {
    const auto isHero = [&](int id) { return id >= 0 && id < static_cast<int>(heroLevels.size()); };
    std::vector<int> standing;  // the slots' heroes that stay, then those put in
    std::array<bool, 3> stays{};
    for (int slot = 0; slot < 3; ++slot) {
        const int id = deckPlayers[slot];
        const auto earlier = deckPlayers.begin() + slot;
        stays[slot] = isHero(id) && std::find(deckPlayers.begin(), earlier, id) == earlier;
        if (stays[slot]) standing.push_back(id);
    }
    for (int slot = 0; slot < 3; ++slot) {
        if (stays[slot]) continue;
        const int stored = deckPlayers[slot];
        const int chosen = deckHeroFor(slot, standing, heroLevels);
        engine::logError(fmt::format("GameStatus on {}: \"{}\" holds hero {}, {}; the deck takes hero {} there",
                                     entity().name(), deckKey(slot), stored,
                                     isHero(stored) ? "which an earlier slot holds" : "no hero of the game", chosen));
        standing.push_back(chosen);
        deckPlayers[slot] = chosen;
        if (store) store->setInt(deckKey(slot), chosen);
    }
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
