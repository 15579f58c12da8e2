/*
 * Places an arrow around its parent entity, the sign, and turns it toward a HUD element. Each
 * frame the element's screen rectangle is reduced to its middle, converted to world space by the
 * main camera and compared with the sign's position.
 */
#include "battle/no_points_arrow.h"

#include <cmath>
#include <numbers>
#include <optional>

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_element.h"

namespace game {

const engine::FieldTable<NoPointsArrow> NoPointsArrow::fields{engine::field("meter", &NoPointsArrow::meter),
                                                              engine::field("distance", &NoPointsArrow::distance)};

const engine::UIElement* NoPointsArrow::meterElement() {
    // A failed search is remembered in `missing_`, so the error is logged once instead of every
    // frame; a meter created after that is not found.
    if (!meter_ && !missing_) {
        engine::Entity* holder = world().findByName(meter);
        meter_ = engine::refTo(holder ? holder->getComponent<engine::UIElement>() : nullptr);
        missing_ = !meter_;
        if (missing_) engine::logError(fmt::format("NoPointsArrow: no UI element '{}' to point at", meter));
    }
    return meter_.get();
}

void NoPointsArrow::onFrame() {
    engine::Entity* sign = entity().parent();
    const engine::UIElement* target = meterElement();
    engine::Camera* camera = engine::Camera::main(world());
    if (!sign || !target || !camera) return;
    std::optional<engine::UIPlacement> at = target->placement(engine::Screen::of(world()).viewport(), nullptr);
    if (!at) return;
    engine::Vec2 middle{at->rect.x + at->rect.w / 2, at->rect.y + at->rect.h / 2};
    engine::Vec2 toward = (camera->screenToWorld(middle) - sign->position()).xy();
    float length = std::hypot(toward.x, toward.y);
    // With the target exactly at the sign there is no direction and the division below would be by
    // zero, so the arrow keeps its last pose.
    if (length <= 0) return;
    // For `toward` (3, 4) the length is 5 and the direction (0.6, 0.8); a `distance` of 0.5 puts
    // the arrow at local (0.3, 0.4), turned about 53 degrees.
    engine::Vec2 direction{toward.x / length, toward.y / length};
    entity().setLocalPosition({direction.x * distance, direction.y * distance, entity().localPosition().z});
    // The picture points along +x.
    entity().setRotation(std::atan2(direction.y, direction.x) * 180 / std::numbers::pi_v<float>);
}

}  // namespace game
