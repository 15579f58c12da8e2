/*
 * Shifts the entity by `offset` at its start and tweens it back.
 */
#include "progress/slide_in.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"

namespace game {

const engine::FieldTable<SlideIn> SlideIn::fields{
    engine::field("offset", &SlideIn::offset),
    engine::field("seconds", &SlideIn::seconds),
    engine::field("ease", &SlideIn::ease),
};

void SlideIn::onStart() {
    // Read before the shift, since the tween must end here: y 50 starts at 250 by default.
    engine::Vec3 placed = entity().position();
    entity().setPosition(placed + offset);
    engine::Tween::moveTo(entity(), placed, seconds, ease, {});
}

}  // namespace game
