/*
 * Registers the effect components and one state behaviour with the engine's registry, each under a
 * name given as a string apart from its C++ type.
 */
#include "effects/register.h"

#include "effects/blink.h"
#include "effects/change_scale_over_time.h"
#include "effects/disapear.h"
#include "effects/disapear_animation.h"
#include "effects/fade_out.h"
#include "effects/hud_flash.h"
#include "effects/red_fill_animation.h"
#include "effects/self_destroy_after.h"
#include "effects/self_disable_after_delay.h"
#include "effects/temp_active.h"
#include "engine/data/registry.h"

namespace game {

void registerEffectsComponents(engine::Registry& registry) {
    registry.component<Blink>("Blink");
    registry.component<FadeOut>("FadeOut");
    registry.component<HudFlash>("HudFlash");
    registry.component<TempActive>("TempActive");
    registry.component<SelfDestroyAfter>("SelfDestroyAfter");
    registry.component<SelfDisableAfterDelay>("SelfDisableAfterDelay");
    registry.component<Disapear>("Disapear");
    // An empty marker type, not a component, so it goes in as a state behaviour, the kind a
    // controller's states list under "behaviours".
    registry.stateBehaviour<DisapearAnimation>("DisapearAnimation");
    registry.component<ChangeScaleOverTime>("ChangeScaleOverTime");
    registry.component<red_fill_animation>("red_fill_animation");
}

}  // namespace game
