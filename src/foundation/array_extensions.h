#pragma once
// Random picks drawn from the engine's one seeded generator, so a seed
// replays the same choices.
#include <cassert>
#include <iterator>
#include <ranges>

#include "engine/core/random.h"

namespace game {

struct ArrayExtensions {
    // An element at a uniformly drawn index in [0, size), drawn from the
    // caller's world's generator; `items` must not be empty.
    template <std::ranges::random_access_range Items>
    static const auto& RandomItem(engine::Random& random, const Items& items) {
        assert(!std::ranges::empty(items) && "RandomItem needs at least one item");
        int index = random.range(0, static_cast<int>(std::ranges::size(items)));
        return items[index];
    }
};

}  // namespace game
