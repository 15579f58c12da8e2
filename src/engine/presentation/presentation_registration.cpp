/*
 * Ties the names used in scene files to the component classes of several modules, and hands the
 * registry a function that gives a world its tween runner and its presentation.
 */
#include "engine/presentation/presentation_registration.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/presentation/back_control.h"
#include "engine/presentation/presentation.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_circle.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/quit_control.h"
#include "engine/ui/quitless_layout.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_health_bar.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

// The tweens are a system of their own, which Tween::moveTo finds without
// knowing the presentation that drives them.
void installPresentation(World& world) {
    auto tweens = std::make_unique<TweenRunner>();
    // Taken before the move, which leaves `tweens` empty. The runner itself stays where it is on
    // the heap, so the reference that Presentation keeps remains good while the world owns the
    // runner.
    TweenRunner& runner = *tweens;
    world.addOwnedSystem(std::move(tweens));
    world.addOwnedSystem(std::make_unique<Presentation>(world, runner));
}

}  // namespace

void registerPresentationComponents(Registry& registry) {
    // Scene files refer to components by these strings, so renaming one here means changing the
    // files that use it.
    registry.component<Camera>("Camera");
    registry.component<SpriteRenderer>("SpriteRenderer");
    registry.component<LineRenderer>("LineRenderer");
    registry.component<CircleRenderer>("CircleRenderer");
    registry.component<Text>("Text");
    registry.component<Canvas>("Canvas");
    registry.component<UIImage>("UIImage");
    registry.component<UIText>("UIText");
    registry.component<Button>("Button");
    registry.component<QuitControl>("QuitControl");
    registry.component<QuitlessLayout>("QuitlessLayout");
    registry.component<BackControl>("BackControl");
    registry.component<HealthBar>("HealthBar");
    registry.component<Animator>("Animator");
    registry.component<AudioSource>("AudioSource");
    registry.dataAsset<AnimatorController>("AnimatorController");
    // Only the function is handed over here; the systems are made when it is called with a world.
    registry.addSystems(installPresentation);
}

}  // namespace engine
