/*
 * Exposes selfDestroy as a named operation, which destroys the component's own entity when called.
 */
#include "effects/disapear.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<Disapear> Disapear::fields{engine::operation("selfDestroy", &Disapear::selfDestroy)};

void Disapear::selfDestroy() { world().destroy(entity()); }

}  // namespace game
