/*
 * Runs a button's bound calls in order and then raises its event, unless the button is not
 * interactable.
 */
#include "engine/ui/ui_button.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"

namespace engine {

const FieldTable<Button> Button::fields{
    field("onClick", &Button::onClick),
    field("interactable", &Button::interactable),
    operation("click", &Button::click),
};

void Button::click() {
    if (!interactable) return;
    for (const BoundCall& call : onClick) {
        // Caught per call, so one that throws is logged and the rest still run.
        try {
            call.invoke();
        } catch (const std::exception& e) {
            logError("Button '" + entity().name() + "' call " + call.operation + " failed: " + e.what());
        }
    }
    clicked.raise();
}

}  // namespace engine
