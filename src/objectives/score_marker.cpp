#include "objectives/score_marker.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/ui/ui_image.h"

namespace game {

const engine::FieldTable<ScoreMarker> ScoreMarker::fields{engine::field("fill", &ScoreMarker::fill)};

void ScoreMarker::onStart() {
    if (!fill.get()) engine::logError(fmt::format("ScoreMarker on '{}' has no fill to follow", entity().name()));
}

void ScoreMarker::onFrame() {
    const engine::UIImage* image = fill.get();
    if (!image) return;
    // The fill is cut from its left edge; both sit on the same canvas.
    float left = image->entity().position().x - image->pivot.x * image->size.x;
    engine::Vec3 at = entity().position();
    entity().setPosition({left + image->fillAmount * image->size.x, at.y, at.z});
}

}  // namespace game
