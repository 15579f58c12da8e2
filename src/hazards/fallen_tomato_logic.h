#pragma once
// A falling hazard: once its entity comes close enough to the watched entity
// (where it lands), the ProjectileExplosion on its entity runs as if the
// first hit area under its blast had entered it (whether that means damage
// is the explosion's own test against its attacker), an explosion effect
// appears where it is, `objectToSpawn` where it landed, and the watched
// entity, its own parent and itself are gone.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/data/field_values.h"

namespace game {

class FallenTomatoLogic : public engine::Component {
public:
    void onFrame() override;

    static const engine::FieldTable<FallenTomatoLogic> fields;

private:
    void explode();
    void spawnAt(const engine::TemplateRef& what, engine::Vec3 at) const;

    engine::EntityRef objectThatTouchWouldDestory;  // where it lands
    float distanceToDestory = 0;                      // compared with the squared distance
    engine::TemplateRef explotionEffect;
    engine::TemplateRef objectToSpawn;
};

}  // namespace game
