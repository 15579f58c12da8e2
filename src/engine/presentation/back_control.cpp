/*
 * Each frame, turns a Back press in the world's input into a click on the Button of the same
 * entity, and logs an error without one.
 */
#include "engine/presentation/back_control.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/ui/ui_button.h"

namespace engine {

const FieldTable<BackControl> BackControl::fields{};

void BackControl::onFrame() {
    if (!Presentation::of(world()).input().backPressedThisFrame()) return;
    if (Button* button = entity().getComponent<Button>())
        button->click();
    else
        logError("BackControl on " + entity().name() + ": no Button to click");
}

}  // namespace engine
