/*
 * Keeps built tiles in one process-wide list behind a mutex, searched linearly by exact content,
 * with bytes copied both in and out.
 */
#include "engine/navigation/detail/nav_tile_cache.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace engine::detail {

namespace {
// Ten levels and the menus' fields; obstacles that move make new keys, and
// those must not pile up.
constexpr size_t kKeptTiles = 16;

struct Kept {
    NavFieldShape shape;
    std::vector<std::vector<Vec2>> obstacles;
    TileBytes tile;
};

struct Cache {
    std::mutex lock;
    std::deque<Kept> tiles;  // oldest first
};

Cache& cache() {
    static Cache instance;
    return instance;
}
}  // namespace

TileBytes cachedTile(const NavFieldShape& shape, const std::vector<std::vector<Vec2>>& obstacles) {
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    auto found = std::find_if(c.tiles.begin(), c.tiles.end(), [&](const Kept& k) {
        // Order counts: the same outlines listed in another sequence miss.
        return k.shape == shape && k.obstacles == obstacles;
    });
    // The copy is made while the guard is held, so a later eviction cannot touch it.
    return found == c.tiles.end() ? TileBytes{} : found->tile;
}

void keepTile(const NavFieldShape& shape, const std::vector<std::vector<Vec2>>& obstacles, const unsigned char* data,
              int size) {
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    // With 16 kept, the 17th drops the first stored; lookups do not renew a tile's age.
    if (c.tiles.size() == kKeptTiles) c.tiles.pop_front();
    c.tiles.push_back({shape, obstacles, TileBytes(data, data + size)});
}

}  // namespace engine::detail
