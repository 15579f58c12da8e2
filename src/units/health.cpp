#include "units/health.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

#include "engine/data/fields.h"
#include "foundation/hero_data_manage.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/ui/ui_health_bar.h"
#include "sound/sound_manager.h"
#include "units/hero_unit.h"

namespace game {

const engine::FieldTable<Health> Health::fields{
    engine::field("deathAnimation", &Health::deathAnimation),
    engine::field("_maxHealth", &Health::_maxHealth),
};

// Placed on a root (a scene's typo) it has no unit to stand for: it says so
// and takes no hits.
void Health::onCreate() {
    if (!onUnit())
        engine::logError(fmt::format("Health on '{}' is on no unit's child; it takes no damage", entity().name()));
}

void Health::onStart() {
    const HeroDataManage* manage = entity().getComponentInParent<HeroDataManage>();
    if (manage && manage->GetData()) _maxHealth = _currentHeatlh = manage->GetData()->getMaxHealth();
}

bool Health::onUnit() const { return entity().parent() != nullptr; }

engine::Entity& Health::unit() const {
    assert(entity().parent() && "Health sits on a child of its unit");
    return *entity().parent();
}

bool Health::isDead() const { return !unit().activeInHierarchy() || _currentHeatlh <= 0; }

void Health::showOnBar() {
    if (auto* bar = unit().getComponentInChildren<engine::HealthBar>()) bar->updateBar(_currentHeatlh, _maxHealth);
}

void Health::TakeDamage(float damageValue, engine::EntityRef attacker) {
    // A second lethal hit in the same step would start a second respawn and
    // count the kill twice.
    if (!onUnit() || isDead()) return;
    engine::EntityRef unitRef = unit().ref();
    _currentHeatlh -= damageValue;
    showOnBar();
    OnHit.raise(unitRef, _currentHeatlh);
    SoundManager::PlaySoundOrLog(world(), Sound::HeroHit, "No Sound for hit was found");
    if (_currentHeatlh > 0) return;

    if (HeroUnit* killer = engine::componentOf<HeroUnit>(attacker)) killer->countKill(unitRef);
    playDeathAnimation();
    OnDeath.raise(unitRef);
    SoundManager::PlaySoundOrLog(world(), Sound::HeroDie, "No Sound for death was found");
    // A listener (the respawn) may have moved or deactivated the unit already.
    if (engine::Entity* dead = unitRef.get()) dead->setActive(false);
}

void Health::ResetHealth() {
    _currentHeatlh = _maxHealth;
    if (onUnit()) showOnBar();
}

void Health::InitHealth(float maxHealth) { _currentHeatlh = _maxHealth = maxHealth; }

void Health::RegenerateHealth(float amount) { _currentHeatlh = std::min(_maxHealth, _currentHeatlh + amount); }

void Health::playDeathAnimation() {
    if (deathAnimation) engine::instantiate(world(), *deathAnimation.ptr, unit().position(), 0);
}

}  // namespace game
