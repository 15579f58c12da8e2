#include "units/sprite_manager.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "units/hero_unit.h"

namespace game {

namespace {
constexpr double kBlinkHalf = 0.1;  // seconds of game time on, then off
constexpr int kBlinks = 3;
}  // namespace

const engine::FieldTable<SpriteManager> SpriteManager::fields{
    engine::field("shaderNoOutline", &SpriteManager::shaderNoOutline),
    engine::field("shaderOutline", &SpriteManager::shaderOutline),
    engine::field("isSelectedOnStart", &SpriteManager::isSelectedOnStart)};

// At creation rather than at start: the battle selects its first hero in the
// same start hook that creates the heroes, before theirs run.
void SpriteManager::onCreate() {
    _unit = engine::refTo(entity().getComponentInParent<HeroUnit>());
    if (HeroUnit* unit = _unit.get()) unit->OnUnitSelect.subscribe(this, &SpriteManager::OnUnitSelect);
}

void SpriteManager::onStart() {
    _sprite = engine::refTo(entity().getComponent<engine::SpriteRenderer>());
    _started = true;
    if (isSelectedOnStart)
        EnableOutlineCharacter();
    else
        DisableOutlineCharacter();
}

void SpriteManager::onDestroy() {
    if (HeroUnit* unit = _unit.get()) unit->OnUnitSelect.unsubscribe(this, &SpriteManager::OnUnitSelect);
}

void SpriteManager::EnableOutlineCharacter() { setLook(shaderOutline); }

void SpriteManager::DisableOutlineCharacter() { setLook(shaderNoOutline); }

void SpriteManager::setLook(engine::SpriteLook look) {
    engine::SpriteRenderer* sprite = _sprite.get();
    if (sprite && sprite->look != look) sprite->setLook(look);
}

engine::Routine SpriteManager::ClickBlinkUnit() {
    engine::logMessage("I'm in the method");
    for (int i = 0; i < kBlinks; ++i) {
        EnableOutlineCharacter();
        engine::logMessage("I ENABLE");
        co_await engine::WaitSeconds{kBlinkHalf};
        engine::logMessage("I WAIT");
        DisableOutlineCharacter();
        engine::logMessage("I DISABLE");
        co_await engine::WaitSeconds{kBlinkHalf};
    }
    engine::logMessage("I'm finished");
}

// Only the selected unit hears its event; the others learn from it that the
// selection went elsewhere. Units out of play are told too, so that a hero
// that died selected does not come back outlined.
void SpriteManager::OnUnitSelect(engine::EntityRef selectedUnit) {
    for (engine::Entity* e : world().allEntities())
        e->forEachComponent<SpriteManager>([&](SpriteManager& peer) { peer.showSelection(selectedUnit); });
}

void SpriteManager::showSelection(engine::EntityRef selectedUnit) {
    if (!_unit.get()) return;  // a prop's sprite, no unit's
    bool selected = _unit.entity == selectedUnit;
    if (!_started)
        isSelectedOnStart = selected;
    else if (selected)
        EnableOutlineCharacter();
    else
        DisableOutlineCharacter();
}

}  // namespace game
