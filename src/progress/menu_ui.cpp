/*
 * Small helpers through which the menu components change their entities. Each resolves the
 * reference at the moment of the call and does nothing when no entity or no fitting component is
 * found.
 */
#include "progress/menu_ui.h"

#include "engine/core/entity.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game::menu_ui {

void setShown(const engine::EntityRef& entity, bool shown) {
    if (engine::Entity* e = entity.get()) e->setActive(shown);
}

void setText(const engine::EntityRef& entity, std::string text) {
    engine::Entity* e = entity.get();
    if (auto* label = e ? e->getComponentInChildren<engine::UIText>() : nullptr) label->setText(std::move(text));
}

void setText(const engine::EntityRef& entity, std::string key, engine::TextArgs args) {
    engine::Entity* e = entity.get();
    if (auto* label = e ? e->getComponentInChildren<engine::UIText>() : nullptr)
        label->setText(std::move(key), std::move(args));
}

// The value goes in as an argument, not as finished text, which leaves its decimal form to the
// string tables.
void setNumber(const engine::EntityRef& entity, float value) { setText(entity, "@number.value", {{"value", value}}); }

void setNumber(const engine::EntityRef& entity, int value) { setText(entity, "@number.value", {{"value", value}}); }

void placeAtHeight(const engine::EntityRef& entity, float y) {
    // Sets the whole local position: an x or z the entity had before is lost.
    if (engine::Entity* e = entity.get()) e->setLocalPosition({0, y, 0});
}

std::string number(float value) { return engine::decimalText(value); }

engine::UIImage* imageOf(const engine::EntityRef& entity) {
    engine::Entity* e = entity.get();
    // Looks on the entity itself, unlike the text functions, which also search its children.
    return e ? e->getComponent<engine::UIImage>() : nullptr;
}

}  // namespace game::menu_ui
