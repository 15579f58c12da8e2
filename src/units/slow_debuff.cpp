/*
 * Slows and tints a unit for the same length of time. At start the debuff adds itself to the
 * projectile or area on its own entity; activeDebuff then applies both effects to the unit it is
 * given.
 */
#include "units/slow_debuff.h"

#include <fmt/format.h>

#include "combat/active_debuff_on_enter.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "units/hero_unit.h"
#include "units/movment2d.h"

namespace game {

const engine::FieldTable<SlowDebuff> SlowDebuff::fields{
    engine::field("slowPrecent", &SlowDebuff::slowPrecent),
    engine::field("duration", &SlowDebuff::duration),
    engine::field("color", &SlowDebuff::color)};

namespace {

// The projectile family first; an area only when the entity has no projectile.
debuffActivator* carrierOf(const engine::Entity& entity) {
    // An area is a debuffActivator too, so it turns up in this list and has to be skipped.
    for (debuffActivator* carrier : entity.getComponents<debuffActivator>())
        if (!dynamic_cast<ActiveDebuffOnEnter*>(carrier)) return carrier;
    return entity.getComponent<ActiveDebuffOnEnter>();
}

}  // namespace

void SlowDebuff::onStart() {
    debuffActivator* carrier = carrierOf(entity());
    if (!carrier) {
        engine::logError(fmt::format("SlowDebuff: {} carries no projectile and no debuff area", entity().name()));
        return;
    }
    carrier->addDebuff(*this);
}

void SlowDebuff::activeDebuff(engine::EntityRef target) {
    engine::Entity* unit = target.get();
    // Both parts are looked up before either is used, so a target with only one of them gets
    // neither effect.
    Movment2D* movement = unit ? unit->getComponent<Movment2D>() : nullptr;
    HeroUnit* controller = unit ? unit->getComponent<HeroUnit>() : nullptr;
    // An area whose layers let other colliders in would otherwise crash the game here.
    if (!movement || !controller) {
        engine::logError(fmt::format("SlowDebuff: {} is not a unit", unit ? unit->name() : "none"));
        return;
    }
    // A factor, not a percentage: at base speed 2, overlapping slows of 0.5 and 0.8 give 1.0, then
    // 1.6 once the 0.5 runs out first.
    movement->SetSpeedByPrecentForDuration(slowPrecent, duration);
    controller->setDebuffColor(color, duration);
}

}  // namespace game
