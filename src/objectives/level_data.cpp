/*
 * Defines how a level's rewards are read from data and looked up by stars. The reader built by
 * rewardsByStars goes through a vector of free length, so a list of the wrong length is noticed
 * before it reaches the fixed array.
 */
#include "objectives/level_data.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/data/fields.h"

namespace game {

namespace {

// Exactly one reward per star count; any other length is an authoring fault.
engine::FieldEntry<LevelData> rewardsByStars(std::string name, std::array<int, 3> LevelData::*member) {
    engine::FieldEntry<LevelData> entry;
    entry.name = std::move(name);
    entry.typeName = &engine::FieldTypeName<std::array<int, 3>>::get;
    entry.read = [member](LevelData& data, const engine::Json& j, engine::LoadContext& ctx) {
        std::vector<int> rewards;
        engine::FieldCodec<std::vector<int>>::read(rewards, j, ctx);
        // The copy below has no bound of its own, so it relies on `expected` not returning: a list
        // of 4 would run past the array's end.
        if (rewards.size() != (data.*member).size()) ctx.expected("an array of 3 rewards, for 1, 2 and 3 stars", j);
        std::copy(rewards.begin(), rewards.end(), (data.*member).begin());
    };
    return entry;
}

}  // namespace

const engine::FieldTable<LevelData> LevelData::fields{
    engine::field("_levelId", &LevelData::_levelId),
    rewardsByStars("coinsReward", &LevelData::coinsReward),
};

int LevelData::getCoinsReward(int stars) const {
    assert(stars >= 1 && stars <= 3 && "a win earns 1 to 3 stars");
    // Stars count from 1 and the array from 0: 3 stars read index 2, by default 800.
    return coinsReward[static_cast<size_t>(stars - 1)];
}

}  // namespace game
