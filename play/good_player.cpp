#include "play/good_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/battle_manager.h"
#include "battle/control_points_manager.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "objectives/hill.h"
#include "play/lying_pickups.h"
#include "units/hero_unit.h"
#include "units/movment2d.h"

namespace play {

namespace {

// The figures below were chosen by playing all ten levels over many seeds
// (docs/balance.md): collecting first and fighting only for the sugar won
// the most, and more than one hero on the same enemy won less.
constexpr double kLookEvery = 0.1;    // seconds between two looks at the field
constexpr float kThreat = 1.8f;       // an enemy this near a pickup is about to take it
constexpr float kHome = 4.5f;         // fights are picked no farther than this from a hero respawn point
constexpr float kGuarded = 0.9f;      // a pickup this near an enemy is left to the fight
constexpr float kDanger = 2.0f;       // each enemy this near a pickup halves what it is worth
constexpr double kFightFor = 4;       // seconds of game time an attack order keeps a hero busy
// Points per second of walking, risk counted in, below which a pickup is
// left alone and the heroes fight instead.
constexpr float kWorthGoingFor = 0.6f;

engine::Vec2 at(const engine::Entity& e) { return e.position().xy(); }
float distance(const engine::Entity& a, const engine::Entity& b) { return (at(a) - at(b)).magnitude(); }

float valueOf(const engine::Entity& pickup) {
    const game::Hill* hill = pickup.getComponent<game::Hill>();
    if (!hill || hill->sugarId < 0 || hill->sugarId >= static_cast<int>(hill->sugarScores.size())) return 0;
    return static_cast<float>(hill->sugarScores[static_cast<size_t>(hill->sugarId)]);
}

float speedOf(const engine::Entity& hero) {
    const game::Movment2D* movement = hero.getComponent<game::Movment2D>();
    return movement && movement->GetSpeed() > 0.1f ? movement->GetSpeed() : 0.1f;
}

float nearestEnemy(engine::World& world, const engine::Entity& to) {
    float best = std::numeric_limits<float>::max();
    for (engine::Entity* enemy : world.findAllWithTag("EnemyUnit")) best = std::min(best, distance(*enemy, to));
    return best;
}

int enemiesNear(engine::World& world, const engine::Entity& to, float within) {
    int near = 0;
    for (engine::Entity* enemy : world.findAllWithTag("EnemyUnit")) near += distance(*enemy, to) < within;
    return near;
}

bool nearHome(engine::World& world, const engine::Entity& e) {
    for (engine::Entity* point : world.findAllWithTag("RespawnHeroes"))
        if (distance(*point, e) < kHome) return true;
    return false;
}

}  // namespace

void GoodPlayer::play(engine::World& world) {
    const uint64_t frame = world.clock().frameCount();
    if (pending_.hero && frame + 1 >= targetTapAt_) {
        targetTapAt_ = frame + 1;
        tapTarget(world);
        return;
    }
    if (frame < nextLook_ || world.clock().timeScale() == 0) return;
    nextLook_ = frame + Taps::framesIn(world, kLookEvery);
    game::BattleManager* manager = game::BattleManager::Instance(world);
    if (!manager || manager->getHeroes().empty()) return;
    forgetEndedErrands(world);
    if (Order order = nextOrder(world); order.hero) give(world, order);
}

GoodPlayer::Order GoodPlayer::nextOrder(engine::World& world) const {
    if (aim_ == Aim::WeakestEnemy) {
        Order order = focusFire(world);
        return order.hero || !world.findAllWithTag("EnemyUnit").empty() ? order : collection(world);
    }
    Order order = collection(world);
    if (!order.hero) order = fight(world, true);
    if (!order.hero) order = fight(world, false);
    return order;
}

void GoodPlayer::forgetEndedErrands(engine::World& world) {
    const double now = world.clock().gameClock();
    std::erase_if(errands_, [&](const Errand& e) {
        bool heroGone = !e.hero || !e.hero->activeInHierarchy();
        bool targetGone = !e.target || !e.target->activeInHierarchy() ||
                          (e.target->compareTag("Hill") && !lies(*e.target.get()));
        return heroGone || targetGone || now > e.until;
    });
}

bool GoodPlayer::busy(engine::EntityRef hero) const {
    return std::any_of(errands_.begin(), errands_.end(), [&](const Errand& e) { return e.hero == hero; });
}

bool GoodPlayer::claimed(engine::EntityRef target) const {
    return std::any_of(errands_.begin(), errands_.end(), [&](const Errand& e) { return e.target == target; });
}

std::vector<engine::Entity*> GoodPlayer::freeHeroes(engine::World& world) const {
    std::vector<engine::Entity*> free;
    for (engine::EntityRef hero : game::BattleManager::Instance(world)->getHeroes())
        if (hero && hero->activeInHierarchy() && !busy(hero)) free.push_back(hero.get());
    return free;
}

// The pickup worth most per second of walking, for the free hero that gets there first.
GoodPlayer::Order GoodPlayer::collection(engine::World& world) const {
    Order best;
    float bestWorth = kWorthGoingFor;
    const std::vector<engine::Entity*> heroes = freeHeroes(world);
    for (engine::Entity* pickup : lyingPickups(world)) {
        if (claimed(pickup->ref()) || nearestEnemy(world, *pickup) < kGuarded) continue;
        const float risk = std::pow(0.5f, static_cast<float>(enemiesNear(world, *pickup, kDanger)));
        for (engine::Entity* hero : heroes) {
            float seconds = distance(*hero, *pickup) / speedOf(*hero);
            if (float worth = risk * valueOf(*pickup) / (seconds + 1.5f); worth > bestWorth)
                bestWorth = worth, best = {hero->ref(), pickup->ref(), seconds * 1.5 + 1.5};
        }
    }
    return best;
}

// The enemy nearest to taking a pickup (one near home only, or any), for the
// free hero nearest to that enemy.
GoodPlayer::Order GoodPlayer::fight(engine::World& world, bool nearHomeOnly) const {
    const std::vector<engine::Entity*> pickups = lyingPickups(world);
    engine::Entity* threat = nullptr;
    float closest = nearHomeOnly ? kThreat : std::numeric_limits<float>::max();
    for (engine::Entity* enemy : world.findAllWithTag("EnemyUnit")) {
        if (claimed(enemy->ref())) continue;
        for (engine::Entity* pickup : pickups)
            if (float d = distance(*enemy, *pickup); d < closest && (!nearHomeOnly || nearHome(world, *pickup)))
                closest = d, threat = enemy;
    }
    if (!threat) return {};
    return attack(world, *threat);
}

// The living enemy with the least health, for the free hero nearest to it;
// heroes already on it do not keep the others away.
GoodPlayer::Order GoodPlayer::focusFire(engine::World& world) const {
    engine::Entity* weakest = nullptr;
    float least = std::numeric_limits<float>::max();
    for (engine::Entity* enemy : world.findAllWithTag("EnemyUnit")) {
        const game::HeroUnit* unit = enemy->getComponent<game::HeroUnit>();
        if (float left = unit ? unit->currentHealth() : 0; left > 0 && left < least)
            least = left, weakest = enemy;
    }
    if (!weakest) return {};
    return attack(world, *weakest);
}

// The free hero nearest to the enemy, sent after it.
GoodPlayer::Order GoodPlayer::attack(engine::World& world, engine::Entity& enemy) const {
    engine::Entity* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::Entity* hero : freeHeroes(world))
        if (float d = distance(*hero, enemy); d < best) best = d, nearest = hero;
    if (!nearest) return {};
    return {nearest->ref(), enemy.ref(), kFightFor};
}

// Taps the hero unless it is the selected one, and the target at once or,
// after a selection, once the selection has been reported.
void GoodPlayer::give(engine::World& world, const Order& order) {
    game::HeroUnit* unit = order.hero->getComponent<game::HeroUnit>();
    auto* points = world.findComponent<game::ControlPointsManager>();
    if (!unit || !points || points->GetTeamBalance(0) < unit->GetHeroCommandCost()) return;
    const uint64_t frame = world.clock().frameCount() + 1;
    pending_ = order;
    game::HeroUnit* selected = game::BattleManager::Instance(world)->currentUnit();
    if (selected && selected->entityRef() == order.hero) {
        targetTapAt_ = frame;
        tapTarget(world);
        return;
    }
    taps_.onField(world, frame, at(*order.hero.get()));
    targetTapAt_ = frame + Taps::framesIn(world, Taps::kTapToOrder);
    nextLook_ = targetTapAt_;
}

void GoodPlayer::tapTarget(engine::World& world) {
    Order order = pending_;
    pending_ = {};
    if (!order.target || !order.target->activeInHierarchy() || !order.hero) return;
    taps_.onField(world, targetTapAt_, at(*order.target.get()));
    errands_.push_back({order.hero, order.target, world.clock().gameClock() + order.lasts});
    nextLook_ = targetTapAt_ + Taps::framesIn(world, Taps::kTapToOrder);
}

}  // namespace play
