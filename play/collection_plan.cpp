#include "play/collection_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/prefs_store.h"
#include "foundation/hero_data.h"
#include "objectives/level_data.h"
#include "progress/game_status.h"

namespace play {

namespace {

// What the tutorials leave: the first start's 200 coins and player level 3,
// less the tutorial card's upgrade of hero 0 (200 coins, one level each).
constexpr int kStartCoins = 0;
constexpr int kStartPlayerLevel = 4;
constexpr int kTutorialUpgradedHero = 0;

// The hero data getters read levels from the world's store: for the walk
// they read a store of its own, never saved, and the world gets its own back.
class ScratchStore {
public:
    // saved_ is read before the body swaps the store, and the destructor puts it back, also when
    // an exception ends the walk.
    explicit ScratchStore(engine::World& world) : world_(world), saved_(world.prefs()) { world.setPrefs(&store_); }
    ~ScratchStore() { world_.setPrefs(saved_); }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;
    void setLevels(const std::array<int, kHeroes>& levels) {
        for (int id = 0; id < kHeroes; ++id) store_.setInt(game::HeroData::levelKey(id), levels[id]);
    }

private:
    engine::World& world_;
    engine::PrefsStore* saved_;
    engine::PrefsStore store_{"/nonexistent/collection-plan.json"};
};

struct Shop {
    std::vector<std::shared_ptr<game::HeroData>> heroes;

    // The price of hero `id`'s next step, or -1 when the player level does not allow it
    // (the store holds the walk's levels).
    int priceOf(int id, int level, int playerLevel) const {
        const game::HeroData& hero = *heroes[static_cast<size_t>(id)];
        // Level 0 means not yet owned: the stars to buy apply, and the maximum is asked of owned
        // heroes alone.
        if (level > 0 && hero.isMaxLevel()) return -1;
        int needed = level == 0 ? hero.getStarsToBuy() : hero.getStarsToUpgrade();
        return playerLevel >= needed ? hero.getUpgradeCost() : -1;
    }
};

// Highest level first, and the higher id on a tie: levels {2, 1, 1, 1, 0, 0} give the deck {0, 3,
// 2}.
std::array<int, 3> bestDeck(const std::array<int, kHeroes>& levels) {
    std::array<int, kHeroes> ids{};
    std::iota(ids.begin(), ids.end(), 0);
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
        return levels[a] != levels[b] ? levels[a] > levels[b] : a > b;
    });
    return {ids[0], ids[1], ids[2]};
}

// Buys the cheapest step while one can be paid.
void goShopping(const Shop& shop, ScratchStore& store, Collection& c) {
    for (;;) {
        store.setLevels(c.heroLevels);
        int cheapest = -1, price = 0;
        for (int id = 0; id < kHeroes; ++id) {
            int p = shop.priceOf(id, c.heroLevels[id], c.playerLevel);
            // The strict comparison leaves a tie with the lower id. With 200 coins and steps at
            // 150 and 120, the one at 120 is bought and the remaining 80 no longer pay for the
            // other.
            if (p >= 0 && p <= c.coins && (cheapest < 0 || p < price)) cheapest = id, price = p;
        }
        if (cheapest < 0) return;
        c.coins -= price;
        ++c.heroLevels[cheapest];
        // Every purchase raises the player level, which can bring further steps within reach, so
        // the loop prices all heroes afresh.
        ++c.playerLevel;
        ++c.purchases;
    }
}

}  // namespace

std::vector<Collection> planCollection(engine::World& world) {
    Shop shop;
    for (int id = 0; id < kHeroes; ++id)
        shop.heroes.push_back(std::dynamic_pointer_cast<game::HeroData>(
            world.assets().loadDataAsset(fmt::format("data/heroes/Hero{}.json", id))));
    const game::GameStatus fresh;
    ScratchStore store(world);
    Collection c;
    c.coins = kStartCoins;
    c.playerLevel = kStartPlayerLevel;
    std::copy(fresh.heroLevels.begin(), fresh.heroLevels.end(), c.heroLevels.begin());
    ++c.heroLevels[kTutorialUpgradedHero];
    std::vector<Collection> plan;
    for (int level = 1; level <= kLevels; ++level) {
        c.level = level;
        c.unlocked = c.playerLevel >= fresh.starsToUnlock[static_cast<size_t>(level - 1)];
        c.deck = bestDeck(c.heroLevels);
        plan.push_back(c);
        auto data = std::dynamic_pointer_cast<game::LevelData>(
            world.assets().loadDataAsset(fmt::format("data/levels/Level{}.json", level)));
        c.coins += data->getCoinsReward(3);
        goShopping(shop, store, c);
    }
    return plan;
}

void own(engine::PrefsStore& store, const Collection& collection) {
    for (int id = 0; id < kHeroes; ++id)
        store.setInt(game::HeroData::levelKey(id), collection.heroLevels[static_cast<size_t>(id)]);
    for (int slot = 0; slot < 3; ++slot)
        store.setInt(fmt::format("player{}", slot + 1), collection.deck[static_cast<size_t>(slot)]);
}

}  // namespace play
