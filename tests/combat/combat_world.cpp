/*
 * Puts template units and bare circles into the test world and connects a unit's scanners to its
 * bank of targets. The wiring is a step of its own: a unit that was only spawned here has not been
 * connected by this code.
 */
#include "combat/combat_world.h"

#include "combat/scanner_in.h"
#include "combat/scanner_out.h"
#include "combat/targets_bank.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace combat_testing {

engine::Entity& CombatWorld::spawn(const std::string& templ, engine::Vec3 at, float rotation) {
    return engine::instantiate(world, *t.assets.loadTemplate(templ), at, rotation);
}

engine::Entity& CombatWorld::circle(const std::string& name, std::string tag, const std::string& layerName,
                                    engine::Vec3 at, float radius, bool trigger, bool body) {
    engine::Entity& e = world.createEntity(name);
    e.setTag(std::move(tag));
    e.setLayer(layer(layerName));
    e.setPosition(at);
    if (body) e.addComponent<engine::Rigidbody2D>().setBodyType(engine::BodyType::Kinematic);
    auto& collider = e.addComponent<engine::CircleCollider2D>();
    collider.setRadius(radius);
    collider.setTrigger(trigger);
    return e;
}

// What enters the inner scanner is added and what leaves the outer one is removed. The unit must
// carry the bank and both scanners, as no pointer is checked.
void CombatWorld::wireSensing(engine::Entity& unit) {
    auto* bank = unit.getComponent<game::TargetsBank>();
    unit.getComponentInChildren<game::ScannerIn>()->OnObjEnter.subscribe(bank, &game::TargetsBank::AddTargetToBank);
    unit.getComponentInChildren<game::ScannerOut>()->OnObjExit.subscribe(bank,
                                                                         &game::TargetsBank::RemoveTargetFromBank);
}

}  // namespace combat_testing
