#pragma once
// What a player who wins every level once, with three stars, owns when each
// level opens. The walk starts where the tutorials leave a player (0 coins,
// player level 4, hero 0 at level 2, heroes 1 and 2 at level 1: the first
// start's 200 coins went on the tutorial card's upgrade) and after each win pays
// the level's three-star coins, then buys the cheapest purchase or upgrade
// that the player level allows, again and again while the coins last. The
// deck is the three owned heroes of the highest levels (the later hero of
// two alike). Prices and thresholds come from the real hero data, read
// through its getters; rewards from the real level data.
//
//   for (const play::Collection& c : play::planCollection(world)) ... c.level, c.heroLevels
#include <array>
#include <vector>

namespace engine {
class World;
class PrefsStore;
}  // namespace engine

namespace play {

inline constexpr int kLevels = 10;
inline constexpr int kHeroes = 6;

struct Collection {
    int level = 1;          // the level about to be played, 1 to 10
    int coins = 0;          // in hand when it opens
    int playerLevel = 0;    // xpLevel
    int purchases = 0;      // buys and upgrades so far
    bool unlocked = false;  // the player level reaches the level's threshold
    std::array<int, kHeroes> heroLevels{};
    std::array<int, 3> deck{};
};

// One entry per level, in order. Reads the assets of the world; its
// preference store is left as it was.
std::vector<Collection> planCollection(engine::World& world);

// Writes the hero levels and the deck of `collection` into `store`, as a
// player who owns it has them.
void own(engine::PrefsStore& store, const Collection& collection);

}  // namespace play
