#pragma once
// Switches the unit's sprite between its plain and its outlined look (the
// sprite renderer's two looks stand for the two authored shaders). The
// selected hero is drawn outlined: when the battle selects a unit (its
// OnUnitSelect), the sprite managers of every unit, present or out of play,
// show whether theirs is the one.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class HeroUnit;

class SpriteManager : public engine::Component {
public:
    void EnableOutlineCharacter();
    void DisableOutlineCharacter();
    // Blinks the outline three times, 0.1 s of game time on and off, and
    // ends in the plain look.
    engine::Routine ClickBlinkUnit();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    static const engine::FieldTable<SpriteManager> fields;

private:
    void OnUnitSelect(engine::EntityRef selectedUnit);
    // Before the start hook a selection decides the start look.
    void showSelection(engine::EntityRef selectedUnit);
    void setLook(engine::SpriteLook look);

    engine::SpriteLook shaderNoOutline = engine::SpriteLook::Plain;
    engine::SpriteLook shaderOutline = engine::SpriteLook::Outlined;
    bool isSelectedOnStart = false;
    engine::Ref<engine::SpriteRenderer> _sprite;  // on its own entity, taken at start
    engine::Ref<HeroUnit> _unit;                  // the unit it draws, if it draws one
    bool _started = false;
};

}  // namespace game
