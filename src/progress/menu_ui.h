#pragma once
// The few things the menu components do to their authored entities: show or
// hide one, write a text on it, reach its UI image, place it. A
// reference that is not authored (or no longer there) is skipped: a menu
// with a piece left out still works.
#include <string>

#include "engine/core/entity_ref.h"
#include "engine/data/strings.h"

namespace engine {
class UIImage;
}

namespace game::menu_ui {

void setShown(const engine::EntityRef& entity, bool shown);
// The UI text of the entity (or of its first child that has one).
void setText(const engine::EntityRef& entity, std::string text);
// A key of the string tables ("@card.level") with its arguments.
void setText(const engine::EntityRef& entity, std::string key, engine::TextArgs args);
// A whole number, or a hero value as `number` writes it, in the language's
// decimal form (3.4, 3,4).
void setNumber(const engine::EntityRef& entity, float value);
void setNumber(const engine::EntityRef& entity, int value);
// Places the entity at local (0, y, 0) under its parent.
void placeAtHeight(const engine::EntityRef& entity, float y);
// A number as a player reads it, every hero value and the experience: at
// most two decimals (the finest step of the hero data), trailing zeros
// dropped, so a level rule summed in floats (3.3999999) reads 3.4, 3.0
// reads 3 and 2.25 stays 2.25.
std::string number(float value);

engine::UIImage* imageOf(const engine::EntityRef& entity);

}  // namespace game::menu_ui
