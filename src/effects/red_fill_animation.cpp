#include "effects/red_fill_animation.h"

#include <fmt/format.h>

#include "platform/animator.h"
#include "platform/entity.h"
#include "platform/log.h"

namespace game {

void red_fill_animation::onStart() {
    engine::Animator* animator = entity().getComponent<engine::Animator>();
    if (!animator) {
        engine::logError(fmt::format("red_fill_animation on '{}' has no animator", entity().name()));
        return;
    }
    animator->setBool("loosing", false);
}

}  // namespace game
