/*
 * Clears the animator's "loosing" flag once, at the start hook; without an animator it logs an
 * error and changes nothing.
 */
#include "effects/red_fill_animation.h"

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"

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
