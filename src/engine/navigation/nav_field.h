#pragma once
// The walkable field of a battle scene, for path agents: a rectangle around
// its entity in the x-y plane, minus every collider on the layer "Obstacle".
// The navigation mesh keeps `agentRadius` away from the edges and the
// obstacles, and is rebuilt within a frame when an obstacle is switched on
// or off, moved or reshaped. A rebuild costs milliseconds (about 5 for an
// 8 x 12 field on the benchmark machine), so obstacles that move all the
// time do not belong on the layer. One per scene; the last one enabled counts.
//
// Scene files: "NavField" {size, offset, agentRadius, cellSize}.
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

    NavFieldShape shape() const;

    void onEnable() override;
    void onDisable() override;

    static const FieldTable<NavField> fields;
};

}  // namespace engine
