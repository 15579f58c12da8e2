#pragma once
// The built tiles of the fields this process has seen, by their content
// (the field's shape and every obstacle outline), so that a later battle of
// the same level (the simulator, the soak) takes its mesh as bytes instead
// of voxelising the field again. A changed obstacle is another key: a tile
// found here is always the one a build would make.
#include <vector>

#include "engine/core/math.h"
#include "engine/navigation/nav_mesh.h"

namespace engine::detail {

using TileBytes = std::vector<unsigned char>;

// A copy of the tile built for this content, or empty when none is kept.
TileBytes cachedTile(const NavFieldShape& shape, const std::vector<std::vector<Vec2>>& obstacles);
// Keeps the tile built for this content; the oldest goes past a few fields.
void keepTile(const NavFieldShape& shape, const std::vector<std::vector<Vec2>>& obstacles, const unsigned char* data,
              int size);

}  // namespace engine::detail
