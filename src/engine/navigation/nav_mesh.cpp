#include "engine/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>

#include "engine/navigation/detail/nav_tile_cache.h"

namespace engine {

namespace {
constexpr float kCellHeight = 0.1f;  // the field is flat: height cells only need to exist
constexpr int kWalkableHeight = 2;   // [cells]
constexpr int kWalkableClimb = 1;    // [cells]
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxPolys = 1 << 14;
constexpr unsigned short kWalkableFlag = 1;  // the crowd's default filter walks on any non-zero flag
constexpr float kContourError = 1.3f;        // [cells]
constexpr float kMaxEdgeLength = 2.0f;       // [world units]
constexpr int kMinRegionArea = 4 * 4;        // walkable islands smaller than this go [cells]

constexpr float kMaxCellsPerSide = 4096;    // a field of 16M voxels is a mistake, not a battle

template <typename T>
using RecastPtr = std::unique_ptr<T, void (*)(T*)>;

// Recast takes its grid size and erosion as ints worked out of these
// floats, and crashes on an empty grid: refuse what it cannot voxelise.
bool voxelisable(const NavFieldShape& shape) {
    const float cs = shape.cellSize;
    if (!std::isfinite(cs) || cs <= 0 || !std::isfinite(shape.agentRadius) || shape.agentRadius < 0) return false;
    for (float span : {shape.max.x - shape.min.x, shape.max.y - shape.min.y})
        if (!std::isfinite(span) || span / cs < 1 || span / cs > kMaxCellsPerSide) return false;
    return shape.agentRadius / cs <= kMaxCellsPerSide;
}
}  // namespace

NavMesh::NavMesh(const NavFieldShape& shape) : shape_(shape), mesh_(dtAllocNavMesh(), dtFreeNavMesh) {
    dtNavMeshParams params{};
    toRecast(shape.min, params.orig);
    params.orig[1] = -1;
    params.tileWidth = shape.max.x - shape.min.x;
    params.tileHeight = shape.max.y - shape.min.y;
    params.maxTiles = 1;
    params.maxPolys = kMaxPolys;
    mesh_->init(&params);
}

NavMesh::~NavMesh() = default;

void NavMesh::removeTile() {
    if (dtTileRef tile = mesh_->getTileRefAt(0, 0, 0)) mesh_->removeTile(tile, nullptr, nullptr);
}

bool NavMesh::rebuild(const std::vector<std::vector<Vec2>>& obstacles) {
    removeTile();
    if (!voxelisable(shape_)) return false;
    detail::TileBytes kept = detail::cachedTile(shape_, obstacles);
    unsigned char* data = nullptr;
    int size = 0;
    if (!kept.empty()) {
        size = static_cast<int>(kept.size());
        data = static_cast<unsigned char*>(dtAlloc(kept.size(), DT_ALLOC_PERM));
        std::copy(kept.begin(), kept.end(), data);
    } else {
        if (!buildTile(obstacles, &data, &size)) return false;
        // Before Detour takes it: adding a tile writes its links into the bytes.
        detail::keepTile(shape_, obstacles, data, size);
    }
    if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
    }
    return true;
}

bool NavMesh::buildTile(const std::vector<std::vector<Vec2>>& obstacles, unsigned char** data, int* size) const {
    rcContext ctx(false);
    const float cs = shape_.cellSize;
    float bmin[3], bmax[3];
    toRecast(shape_.min, bmin);
    toRecast(shape_.max, bmax);
    bmin[1] = -1;
    bmax[1] = 1;
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield(), rcFreeHeightField);
    if (!rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, kCellHeight)) return false;
    float corners[12];
    toRecast(shape_.min, corners);
    toRecast({shape_.max.x, shape_.min.y}, corners + 3);
    toRecast(shape_.max, corners + 6);
    toRecast({shape_.min.x, shape_.max.y}, corners + 9);
    const int triangles[6] = {0, 1, 2, 0, 2, 3};
    const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    if (!rcRasterizeTriangles(&ctx, corners, 4, triangles, areas, 2, *solid, kWalkableClimb)) return false;

    RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    if (!rcBuildCompactHeightfield(&ctx, kWalkableHeight, kWalkableClimb, *solid, *open)) return false;
    // Holes are cut before eroding, so agents keep their radius off the
    // obstacles as off the field's edges.
    for (const std::vector<Vec2>& outline : obstacles) {
        std::vector<float> verts(outline.size() * 3);
        for (size_t i = 0; i < outline.size(); ++i) toRecast(outline[i], &verts[i * 3]);
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(outline.size()), -1, 1, RC_NULL_AREA, *open);
    }
    // One cell more than the radius: voxels and the simplified outline may
    // shave up to a cell off an obstacle's corner.
    int erosion = static_cast<int>(std::ceil(shape_.agentRadius / cs)) + 1;
    if (!rcErodeWalkableArea(&ctx, erosion, *open)) return false;
    // Layer partitioning needs no distance field and costs about a third of
    // the watershed's; the walkable outline is the same, only the polygons
    // inside it are cut otherwise.
    if (!rcBuildLayerRegions(&ctx, *open, 0, kMinRegionArea)) return false;

    RecastPtr<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
    if (!rcBuildContours(&ctx, *open, kContourError, static_cast<int>(kMaxEdgeLength / cs), *contours)) return false;
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh(), rcFreePolyMesh);
    if (!rcBuildPolyMesh(&ctx, *contours, kMaxVertsPerPoly, *polys)) return false;
    if (polys->npolys == 0) return false;
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    // The field is flat: Detour's own triangulation of the polygons is all the detail it needs.
    params.walkableHeight = kWalkableHeight * kCellHeight;
    params.walkableRadius = shape_.agentRadius;
    params.walkableClimb = kWalkableClimb * kCellHeight;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cs;
    params.ch = kCellHeight;
    params.buildBvTree = true;
    return dtCreateNavMeshData(&params, data, size);
}

}  // namespace engine
