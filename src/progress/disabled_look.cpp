/*
 * Switches a control between its authored and its disabled look. The first real change records the
 * own picture and the colour of each UI element found; later changes compute from that record, so
 * repeated switching never compounds the tint.
 */
#include "progress/disabled_look.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game {

const engine::FieldTable<DisabledLook> DisabledLook::fields{
    engine::field("disabledPicture", &DisabledLook::disabledPicture),
    engine::field("disabledTint", &DisabledLook::disabledTint),
    engine::field("disabledTextColor", &DisabledLook::disabledTextColor),
};

// Taken at the first change, not at start: a control hidden until its card
// opens may be greyed before its own start hook has run.
void DisabledLook::rememberAuthoredLook() {
    if (remembered_) return;
    // One capture only: a second one could take disabled colours for authored ones.
    remembered_ = true;
    if (auto* own = entity().getComponent<engine::UIImage>()) authoredPicture_ = own->picture;
    for (engine::UIElement* element : entity().getComponentsInChildren<engine::UIElement>())
        authored_.push_back({engine::refTo(element), element->color});
}

engine::Color DisabledLook::disabledColorOf(const engine::UIElement& element, engine::Color authored,
                                           bool ownPictureSwapped) const {
    // Text colour is replaced, not multiplied, so its authored alpha is dropped too.
    if (dynamic_cast<const engine::UIText*>(&element)) return disabledTextColor;
    // The swapped picture is grey of its own.
    if (ownPictureSwapped && &element == entity().getComponent<engine::UIImage>()) return authored;
    // With the default tint, an authored red of 0.5 becomes 0.3 and an alpha of 1 becomes 0.85.
    return {authored.r * disabledTint.r, authored.g * disabledTint.g, authored.b * disabledTint.b,
            authored.a * disabledTint.a};
}

void DisabledLook::setDisabled(bool disabled) {
    // Also means that setDisabled(false) on a fresh control records nothing.
    if (disabled == disabled_) return;
    rememberAuthoredLook();
    disabled_ = disabled;
    auto* own = entity().getComponent<engine::UIImage>();
    const bool swapPicture = own && disabledPicture;
    if (swapPicture) own->setPicture(disabled ? disabledPicture : authoredPicture_);
    for (const Authored& piece : authored_) {
        // An element destroyed since the capture leaves an empty reference and is skipped.
        engine::UIElement* element = piece.element.get();
        if (element) element->setColor(disabled ? disabledColorOf(*element, piece.color, swapPicture) : piece.color);
    }
}

}  // namespace game
