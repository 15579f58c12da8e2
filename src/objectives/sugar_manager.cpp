/*
 * Keeps the field stocked with pickups and holds the shared score. onFrame keeps one check routine
 * going at a time; each run waits, then adds at most one pickup, its kind drawn by GetSugarPrefab
 * and its place by FindRandomLegalPos or a plain draw. A collected pickup comes back through
 * score, which takes it off currSugar and raises OnScoreChange for the listeners; one taken by a
 * hero also goes through Animate, which flies it to the target and then destroys it.
 */
#include "objectives/sugar_manager.h"

#include <cassert>
#include <string>

#include "engine/data/assets.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/core/world.h"
#include "sound/sound_manager.h"

namespace game {

namespace {

// The field's playable rectangle and the depth pickups lie at.
constexpr float kFieldHalfWidth = 1.92f;
constexpr float kFieldHalfHeight = 3.35f;
constexpr float kPickupZ = -0.5f;
// Room a pickup needs, and how often to look for it before taking the last try.
constexpr float kFreeRadius = 0.1f;
constexpr int kPlaceDraws = 50;
constexpr double kCheckPeriod = 0.7;  // seconds of game time

}  // namespace

const engine::FieldTable<SugarManager> SugarManager::fields{
    engine::field("windMill", &SugarManager::windMill),
    engine::field("minSugars", &SugarManager::minSugars),
    engine::field("maxSugars", &SugarManager::maxSugars),
    engine::period("timeToSpawn", &SugarManager::timeToSpawn),
    engine::field("currSugar", &SugarManager::currSugar),
    engine::field("sugarPrefab0", &SugarManager::sugarPrefab0),
    engine::field("sugarPrefab1", &SugarManager::sugarPrefab1),
    engine::field("sugarPrefab2", &SugarManager::sugarPrefab2),
    engine::field("target", &SugarManager::target),
    engine::field("minAnimDuration", &SugarManager::minAnimDuration),
    engine::field("maxAnimDuration", &SugarManager::maxAnimDuration),
    engine::field("easeType", &SugarManager::easeType),
};

SugarManager* SugarManager::inScene(engine::World& world) {
    engine::Entity* holder = world.findWithTag("SugarManager");
    return holder ? holder->getComponent<SugarManager>() : nullptr;
}

void SugarManager::onCreate() {
    if (engine::Entity* t = target.get())
        targetPosition = t->position();
    else
        engine::logError("SugarManager on " + entity().name() + ": no target; collected sugar flies to the origin");
}

void SugarManager::onFrame() {
    // checkField stays set from the routine's first line to its last, so the frames in between
    // start no second one.
    if (!checkField) startRoutine(CheckSugarsOnField(), "CheckSugarsOnField");
}

engine::Routine SugarManager::CheckSugarsOnField() {
    checkField = true;
    co_await engine::WaitSeconds{kCheckPeriod};
    timer += world().clock().frameTime();
    // Below the minimum every check adds a pickup without asking the timer. With minSugars 5 and
    // currSugar 2, three checks fill the gap if nothing is collected meanwhile.
    if (currSugar < minSugars) {
        sugPreFab = GetSugarPrefab();
        createPickup(FindRandomLegalPos());
    } else if (currSugar < maxSugars && timer >= timeToSpawn) {
        sugPreFab = GetSugarPrefab();
        // Beyond the minimum a pickup may land anywhere, obstacles included.
        engine::Random& random = world().random();
        float x = random.range(-kFieldHalfWidth, kFieldHalfWidth);
        float y = random.range(-kFieldHalfHeight, kFieldHalfHeight);
        createPickup({x, y, kPickupZ});
        timer = 0;
    }
    checkField = false;
}

// Spawns from sugPreFab, so the caller has to choose the kind first. currSugar grows only when a
// pickup was really made; a missing template leaves the count as it was.
void SugarManager::createPickup(engine::Vec3 position) {
    if (!sugPreFab) {
        engine::logError("SugarManager on " + entity().name() + ": no template for the chosen sugar kind");
        return;
    }
    engine::instantiate(world(), *sugPreFab.ptr, position, 0);
    currSugar += 1;
}

engine::TemplateRef SugarManager::GetSugarPrefab() {
    // Draws a slot of the list, not a kind, so a kind listed more often comes up more often: in a
    // list of 0, 0, 1, kind 0 would take two slots of three. The upper bound has to be exclusive,
    // as the size is one past the last index.
    int kind = sugarIdsList[world().random().range(0, static_cast<int>(sugarIdsList.size()))];
    switch (kind) {
        case 0: return sugarPrefab0;
        case 1: return sugarPrefab1;
        // Takes every id other than 0 and 1, not just 2.
        default: return sugarPrefab2;
    }
}

engine::Vec3 SugarManager::FindRandomLegalPos() {
    auto* physics = world().system<engine::PhysicsSystem>();
    assert(physics && "the world always has its physics system");
    uint32_t blocked = world().assets().layers().mask({"Obstacle", "EnemiesOnlyArea"});
    engine::Random& random = world().random();
    engine::Vec2 place;
    for (int draw = 0; draw < kPlaceDraws; ++draw) {
        // Braces evaluate from left to right, so x takes the first random number and y the second;
        // the arguments of a call in parentheses would have no fixed order.
        place = {random.range(-kFieldHalfWidth, kFieldHalfWidth), random.range(-kFieldHalfHeight, kFieldHalfHeight)};
        // Only the two masked layers count as blocked; a pickup on another layer does not keep a
        // new one away.
        if (physics->overlapCircle(place, kFreeRadius, blocked).empty()) break;
    }
    // After the last draw the place is taken even if it overlaps.
    return {place.x, place.y, kPickupZ};
}

void SugarManager::score(int hillBalance) {
    // Counted off before the zero test, so a pickup worth 0 still makes room for a new one. Each
    // collected pickup must therefore reach this method exactly once.
    currSugar -= 1;
    if (hillBalance == 0) return;
    // The balance is signed: a score of 10 and a lost pickup worth 20 give -10.
    windMill += static_cast<float>(hillBalance);
    OnScoreChange.raise(windMill);
}

void SugarManager::Animate(engine::Entity& collectedSugarCube) {
    float duration = world().random().range(minAnimDuration, maxAnimDuration);
    // Hill has already turned this collider solid at the touch; left enabled, it would stay in the
    // way of units throughout the flight.
    if (auto* collider = collectedSugarCube.getComponent<engine::CircleCollider2D>()) collider->setEnabled(false);
    SoundManager::PlaySoundOrLog(world(), Sound::SugarCollection, "No SoundManager to play the sugar collection");
    // The callback holds a reference instead of the entity itself, because the pickup may be gone
    // before the flight ends; get() then gives null and nothing is destroyed twice.
    engine::Tween::moveTo(collectedSugarCube, targetPosition, duration, easeType,
                          [cube = collectedSugarCube.ref()] {
                              if (engine::Entity* e = cube.get()) e->world().destroy(*e);
                          });
}

}  // namespace game
