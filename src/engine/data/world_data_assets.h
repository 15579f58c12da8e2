#pragma once
// The data assets of one world, each made from its file at the world's first
// use of it and kept for the world's life (World::instance), so that what a
// run changes in one (a card's state, the colours registered) lasts while the
// world runs and never reaches another world on the same loaded files.
#include <map>
#include <memory>
#include <string>

#include "engine/data/data_asset.h"

namespace engine {

struct WorldDataAssets {
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> byPath;
};

}  // namespace engine
