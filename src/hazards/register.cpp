/*
 * Binds the hazard component types to their names in the registry, in one function. Its one
 * ordering rule concerns MoveForwardAndBack, which must start later than the Skill beside it.
 */
#include "hazards/register.h"

#include "engine/data/registry.h"
#include "hazards/damage_on_destroy.h"
#include "hazards/destroy_object.h"
#include "hazards/destroy_on_objet_touch.h"
#include "hazards/fallen_tomato_logic.h"
#include "hazards/inerval_move.h"
#include "hazards/move_forward_and_back.h"
#include "hazards/move_toward_direction.h"
#include "hazards/push.h"
#include "hazards/rotate.h"
#include "hazards/rotate_hit.h"
#include "hazards/spawn_object_at_random.h"
#include "hazards/spawn_on_destroy.h"
#include "hazards/split_over_time.h"

namespace game {

namespace {
// After the Skill (order 0) of the same unit, whose cooldown it reads.
constexpr int kAfterTheSkill = 1;
}  // namespace

void registerHazardsComponents(engine::Registry& registry) {
    // The string, not the C++ class name, is what scene files refer to, so renaming a class must
    // leave its string alone.
    registry.component<Rotate>("Rotate");
    registry.component<RotateHit>("RotateHit");
    registry.component<InervalMove>("InervalMove");
    // The start hook halves the Skill's cooldown once and keeps the result, so starting too early
    // would fix the lunge's length from the authored value.
    registry.component<MoveForwardAndBack>("MoveForwardAndBack").startOrder(kAfterTheSkill);
    registry.component<MoveTowardDirection>("MoveTowardDirection");
    registry.component<push>("push");
    registry.component<FallenTomatoLogic>("FallenTomatoLogic");
    registry.component<SpawnObjectAtRandom>("SpawnObjectAtRandom");
    registry.component<SplitOverTime>("SplitOverTime");
    registry.component<SpawnOnDestroy>("SpawnOnDestroy");
    registry.component<DamageOnDestroy>("DamageOnDestroy");
    registry.component<DestroyObject>("DestroyObject");
    registry.component<DestroyOnObjetTouch>("DestroyOnObjetTouch");
}

}  // namespace game
