/*
 * Moves its entity every frame by direction times speed times the frame time; as direction isn't
 * normalised, (0, 2, 0) at speed 0.1 covers 0.2 units a second.
 */
#include "hazards/move_toward_direction.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"

namespace game {

const engine::FieldTable<MoveTowardDirection> MoveTowardDirection::fields{
    engine::field("direction", &MoveTowardDirection::direction),
    engine::field("speed", &MoveTowardDirection::speed)};

void MoveTowardDirection::onFrame() {
    entity().setPosition(entity().position() + direction * (speed * world().clock().frameTime()));
}

}  // namespace game
