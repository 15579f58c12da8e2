/*
 * Turns the first touch of a pickup into a score change. onCreate looks up the SugarManager,
 * onTriggerEnter admits a single touch and picks the side by tag, and the two collect methods show
 * the effects and pass value() to the manager's score, positive for a hero and negative for an
 * enemy. An enemy's pickup is destroyed here, while a hero's is handed to Animate, which destroys
 * it when its flight ends.
 */
#include "objectives/hill.h"

#include <string>

#include "engine/data/assets.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "sound/sound_manager.h"

namespace game {

const engine::FieldTable<Hill> Hill::fields{
    engine::field("pointsAddedPrefab", &Hill::pointsAddedPrefab),
    engine::field("collectedFlashPrefab", &Hill::collectedFlashPrefab),
    engine::field("lostFlashPrefab", &Hill::lostFlashPrefab),
    engine::field("sugarScores", &Hill::sugarScores),
    engine::field("sugarId", &Hill::sugarId),
};

void Hill::onCreate() {
    engine::Entity* managerEntity = world().findWithTag("SugarManager");
    // Finding no manager is not reported here: both references stay empty, and the first touch by
    // a unit logs it.
    sugarManagerObject = managerEntity ? managerEntity->ref() : engine::EntityRef{};
    sugarManager = engine::refTo(managerEntity ? managerEntity->getComponent<SugarManager>() : nullptr);
}

int Hill::value() const {
    // Guards the lookup against an authored kind outside the table: with the default scores 5, 10
    // and 20, kind 2 gives 20, while kind 3 is logged and gives 0. The collection still goes
    // through, so the manager's count of pickups on the field stays right.
    if (sugarId >= 0 && sugarId < static_cast<int>(sugarScores.size())) return sugarScores[sugarId];
    engine::logError("Hill on " + entity().name() + ": sugar kind " + std::to_string(sugarId) +
                     " has no score; it counts 0");
    return 0;
}

void Hill::onTriggerEnter(engine::Collider& other) {
    if (touched_) return;
    touched_ = true;
    if (auto* area = entity().getComponent<engine::CircleCollider2D>()) area->setTrigger(false);

    const engine::Entity& toucher = other.entity();
    if (!toucher.compareTag("EnemyUnit") && !toucher.compareTag("HeroUnit")) return;
    SugarManager* manager = sugarManager.get();
    if (!manager) {
        engine::logError("Hill on " + entity().name() + ": no SugarManager to score with");
        // With no manager there is neither a score to change nor a flight to start, so the pickup
        // is removed whichever side touched it.
        world().destroy(entity());
        return;
    }
    if (toucher.compareTag("EnemyUnit"))
        collectByEnemy(*manager);
    else
        collectByHero(*manager);
}

void Hill::collectByHero(SugarManager& manager) {
    engine::Vec3 at = entity().position();
    if (pointsAddedPrefab) engine::instantiate(world(), *pointsAddedPrefab.ptr, {at.x, at.y, 0}, 0);
    showFlash(collectedFlashPrefab);
    manager.Animate(entity());
    manager.score(value());
}

void Hill::collectByEnemy(SugarManager& manager) {
    showFlash(lostFlashPrefab);
    SoundManager::PlaySoundOrLog(world(), Sound::SugarLost, "No SoundManager to play the lost sugar");
    manager.score(-value());
    world().destroy(entity());
}

// Behind the units, the points text and the pickup itself (z 0 and nearer),
// in front of the field's marks, so that the burst frames what it marks.
void Hill::showFlash(const engine::TemplateRef& flash) {
    constexpr float kFlashZ = 0.2f;
    if (!flash) return;
    engine::Vec3 at = entity().position();
    engine::instantiate(world(), *flash.ptr, {at.x, at.y, kFlashZ}, 0);
}

}  // namespace game
