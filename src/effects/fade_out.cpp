/*
 * Finds the image once at start, then lowers its alpha frame by frame until it reaches zero.
 */
#include "effects/fade_out.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/ui/ui_image.h"
#include "engine/core/world.h"

namespace game {

const engine::FieldTable<FadeOut> FadeOut::fields{engine::field("FadeRate", &FadeOut::FadeRate)};

void FadeOut::onStart() {
    image_ = engine::refTo(entity().getComponentInChildren<engine::UIImage>());
    if (!image_.get()) engine::logError(fmt::format("FadeOut on '{}' has no UI image to fade", entity().name()));
}

void FadeOut::onFrame() {
    engine::UIImage* image = image_.get();
    // Once the alpha is zero the colour is no longer written.
    if (!image || image->color.a <= 0) return;
    engine::Color c = image->color;
    // Clamped because the last step can overshoot: alpha 0.01 less a step of 0.02 gives 0, not
    // -0.01.
    c.a = std::max(0.0f, c.a - FadeRate * world().clock().frameTime());
    image->setColor(c);
}

}  // namespace game
