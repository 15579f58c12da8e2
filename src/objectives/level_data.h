#pragma once
// What one battle level pays: coins by the stars of a win. One file per level
// (assets/data/levels/Level1.json):
//   {"type": "LevelData", "_levelId": 1, "coinsReward": [400, 600, 800]}
#include <array>

#include "engine/data/data_asset.h"
#include "engine/data/field_values.h"

namespace game {

class LevelData : public engine::DataAsset {
public:
    int getlevelId() const { return _levelId; }
    // `stars` is 1, 2 or 3.
    int getCoinsReward(int stars) const;

    static const engine::FieldTable<LevelData> fields;

private:
    int _levelId = 0;
    std::array<int, 3> coinsReward{400, 600, 800};  // for 1, 2 and 3 stars
};

}  // namespace game
