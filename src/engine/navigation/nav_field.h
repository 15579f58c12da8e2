#pragma once
// The walkable field of a battle scene, for path agents: a rectangle around
// its entity in the x-y plane, minus every solid collider on the layer named
// by `obstacleLayer` (no layer: nothing blocks the way).
// The navigation mesh keeps `agentRadius` away from the edges and the
// obstacles, and is rebuilt within a frame when an obstacle is switched on
// or off, moved or reshaped. A rebuild costs milliseconds (about 5 for an
// 8 x 12 field on the benchmark machine), so obstacles that move all the
// time do not belong on the layer. One per scene; the last one enabled counts.
//
// Scene files: "NavField" {size, offset, agentRadius, cellSize, obstacleLayer}.
#include <string>

#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class NavField final : public Component {
public:
    Vec2 size{4, 7};           // [world units]
    Vec2 offset;               // of the rectangle's centre from the entity
    float agentRadius = 0.2f;  // [world units]
    float cellSize = 0.05f;    // Recast's voxel size: finer follows obstacles closer [world units]
    std::string obstacleLayer; // a layer of assets/layers.json; a name it lacks is an error in the log

    NavFieldShape shape() const;
    // The layer of obstacleLayer, or -1 for none.
    int obstacleLayerIndex() const;

    void onEnable() override;
    void onDisable() override;

    static const FieldTable<NavField> fields;
};

}  // namespace engine
