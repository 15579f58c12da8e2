/*
 * Hit and kill events write a colour into the sprite's flash and load a countdown, which the frame
 * hook runs down until the flash's alpha is cleared.
 */
#include "units/unit_flash.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/sprite_renderer.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace game {

const engine::FieldTable<UnitFlash> UnitFlash::fields{
    engine::field("hitColor", &UnitFlash::hitColor),
    engine::field("killColor", &UnitFlash::killColor),
    engine::field("duration", &UnitFlash::duration),
};

void UnitFlash::onStart() {
    _sprite = engine::refTo(entity().getComponent<engine::SpriteRenderer>());
    HeroUnit* unit = entity().getComponentInParent<HeroUnit>();
    if (!unit) return;
    unit->OnHeroKill.subscribe(this, &UnitFlash::OnHeroKill);
    // Searched from the unit downwards, since the health need not be on the sprite's own entity.
    if (Health* health = unit->entity().getComponentInChildren<Health>()) health->OnHit.subscribe(this, &UnitFlash::OnHit);
}

void UnitFlash::OnHit(engine::EntityRef, float) { show(hitColor); }

void UnitFlash::OnHeroKill(engine::EntityRef) { show(killColor); }

void UnitFlash::show(engine::Color flash) {
    engine::SpriteRenderer* sprite = _sprite.get();
    // On an inactive entity onDisable may already have run, so a flash set now would still show on
    // its return.
    if (!sprite || !entity().activeInHierarchy()) return;
    sprite->flash = flash;
    _left = duration;
}

void UnitFlash::onFrame() {
    if (!flashing()) return;
    _left -= world().clock().frameTime();
    // With 0.12 s and frames of 0.05 s, the third frame ends it.
    if (!flashing()) end();
}

void UnitFlash::onDisable() { end(); }

void UnitFlash::end() {
    _left = 0;
    if (engine::SpriteRenderer* sprite = _sprite.get()) sprite->flash.a = 0;
}

}  // namespace game
