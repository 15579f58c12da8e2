/*
 * Registers the camera, the renderers, the UI parts, the animator and the audio source by name,
 * and adds the Presentation system to a world.
 */
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/builtin_components.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/line_renderer.h"
#include "platform/presentation.h"
#include "platform/registry.h"
#include "platform/render_circle.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "platform/ui_health_bar.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace engine {

void registerPresentationComponents(Registry& registry) {
    // The string is the registered name and is independent of the class name: renaming a class
    // leaves it as it was.
    registry.component<Camera>("Camera");
    registry.component<SpriteRenderer>("SpriteRenderer");
    registry.component<LineRenderer>("LineRenderer");
    registry.component<CircleRenderer>("CircleRenderer");
    registry.component<Text>("Text");
    registry.component<Canvas>("Canvas");
    registry.component<UIImage>("UIImage");
    registry.component<UIText>("UIText");
    registry.component<Button>("Button");
    registry.component<HealthBar>("HealthBar");
    registry.component<Animator>("Animator");
    registry.component<AudioSource>("AudioSource");
    // The controller is registered as a data asset, not as a component like the entries above.
    registry.dataAsset<AnimatorController>("AnimatorController");
}

// The world takes ownership of the system, which is built with a reference to that same world.
void installPresentation(World& world) { world.addOwnedSystem(std::make_unique<Presentation>(world)); }

}  // namespace engine
