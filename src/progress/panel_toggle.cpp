/*
 * Gives authored controls two operations on one panel; each sets a fixed shown state and does not
 * flip the current one.
 */
#include "progress/panel_toggle.h"

#include "engine/data/fields.h"
#include "progress/menu_ui.h"

namespace game {

const engine::FieldTable<PanelToggle> PanelToggle::fields{
    engine::field("panel", &PanelToggle::panel),
    engine::operation("Show", &PanelToggle::Show),
    engine::operation("Hide", &PanelToggle::Hide),
};

void PanelToggle::Show() { menu_ui::setShown(panel, true); }

void PanelToggle::Hide() { menu_ui::setShown(panel, false); }

}  // namespace game
