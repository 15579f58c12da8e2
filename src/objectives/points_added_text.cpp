/*
 * Starts a single routine that waits out Duration and then, as its last step, destroys the entity
 * it runs on.
 */
#include "objectives/points_added_text.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<PointsAddedText> PointsAddedText::fields{
    engine::field("Duration", &PointsAddedText::Duration),
};

void PointsAddedText::onStart() { startRoutine(FadeText(), "FadeText"); }

engine::Routine PointsAddedText::FadeText() {
    co_await engine::WaitSeconds{Duration};
    world().destroy(entity());
}

}  // namespace game
