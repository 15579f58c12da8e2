#pragma once
// Lights a unit's sprite up for a moment so that the player sees who is being
// hurt and who did the felling: `hitColor` at every hit the unit takes
// (Health.OnHit), `killColor` when the unit, a hero, deals an enemy its last
// hit (HeroUnit.OnHeroKill). It sits on the sprite's entity below the unit and
// uses the sprite's flash, so a debuff's tint of the sprite colour stays
// untouched. A new flash starts the time again; a flash under way when the
// unit leaves play (its death, the respawn's parking) ends at once, so the
// unit always comes back in its own colours.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/data/field_values.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class UnitFlash : public engine::Component {
public:
    engine::Color hitColor{1, 0.45f, 0.4f, 0.75f};
    engine::Color killColor{1, 0.85f, 0.2f, 0.8f};
    float duration = 0.12f;  // seconds of game time

    bool flashing() const { return _left > 0; }

    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    static const engine::FieldTable<UnitFlash> fields;

private:
    void OnHit(engine::EntityRef unit, float healthLeft);
    void OnHeroKill(engine::EntityRef enemy);
    void show(engine::Color flash);
    void end();

    engine::Ref<engine::SpriteRenderer> _sprite;  // on its own entity, taken at start
    float _left = 0;                              // seconds of the flash still to come
};

}  // namespace game
