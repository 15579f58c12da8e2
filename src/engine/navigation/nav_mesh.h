#pragma once
// The Detour navigation mesh of one flat, rectangular field with convex
// holes (the obstacles), built with Recast. Recast works in x-z with y up:
// the field's point (x, y) is Recast's (x, 0, y).
//
// The mesh is one tile. A rebuild swaps the tile inside the same dtNavMesh,
// so a crowd walking on it notices its old polygons are gone and replans.
#include <memory>
#include <vector>

#include "engine/core/math.h"

class dtNavMesh;

namespace engine {

struct NavFieldShape {
    Vec2 min, max;
    float agentRadius = 0.2f;  // the mesh keeps this far from edges and obstacles [world units]
    float cellSize = 0.05f;    // Recast's voxel size [world units]
    friend bool operator==(const NavFieldShape&, const NavFieldShape&) = default;
};

inline void toRecast(Vec2 p, float out[3]) {
    out[0] = p.x;
    out[1] = 0;
    out[2] = p.y;
}
inline Vec2 fromRecast(const float p[3]) { return {p[0], p[2]}; }

class NavMesh {
public:
    explicit NavMesh(const NavFieldShape& shape);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the walkable area anew from the field minus `obstacles` (convex
    // outlines in field coordinates). False, with the mesh left empty, when
    // nothing is walkable. The same content built before in this process is
    // taken from a cache of built tiles.
    bool rebuild(const std::vector<std::vector<Vec2>>& obstacles);

    const NavFieldShape& shape() const { return shape_; }
    dtNavMesh& detour() { return *mesh_; }

private:
    void removeTile();
    // Voxelises the field and its holes into a tile of Detour's (dtAlloc'ed).
    bool buildTile(const std::vector<std::vector<Vec2>>& obstacles, unsigned char** data, int* size) const;

    NavFieldShape shape_;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
};

}  // namespace engine
