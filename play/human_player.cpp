#include "play/human_player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "battle/battle_manager.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "play/lying_pickups.h"
#include "units/hero_unit.h"

namespace play {

namespace {

// Mixed into the seed so that the player's draws are not those of the world's generator.
constexpr uint64_t kOwnStream = 0x68756d616eull;

engine::Vec2 at(const engine::Entity& e) { return e.position().xy(); }

// The living heroes, in the order of the hero icons.
std::vector<engine::Entity*> livingHeroes(engine::World& world) {
    std::vector<engine::Entity*> living;
    for (engine::EntityRef hero : game::BattleManager::Instance(world)->getHeroes())
        if (hero && hero->activeInHierarchy()) living.push_back(hero.get());
    return living;
}

// What lies nearest to the hero: a sugar pickup or an enemy.
engine::Entity* nearestInSight(engine::World& world, const engine::Entity& hero) {
    std::vector<engine::Entity*> seen = lyingPickups(world);
    for (engine::Entity* enemy : world.findAllWithTag("EnemyUnit")) seen.push_back(enemy);
    engine::Entity* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::Entity* e : seen)
        if (float d = (at(*e) - at(hero)).sqrMagnitude(); d < best) best = d, nearest = e;
    return nearest;
}

}  // namespace

HumanPlayer::HumanPlayer(HumanPace pace, uint64_t seed) : pace_(pace), random_(seed ^ kOwnStream) {}

void HumanPlayer::play(engine::World& world) {
    if (target_ && world.clock().frameCount() + 1 >= targetTapAt_) {
        tapTarget(world);
        return;
    }
    // The game clock stands still through the start countdown: a person
    // starts to look once the battle runs.
    const double now = world.clock().gameClock();
    if (nextOrder_ < 0) nextOrder_ = now + nextWait();
    if (now < nextOrder_) return;
    nextOrder_ = now + nextWait();
    if (game::BattleManager::Instance(world)) order(world);
}

// Looks at the next living hero and sends it to what lies nearest to it.
void HumanPlayer::order(engine::World& world) {
    const std::vector<engine::Entity*> heroes = livingHeroes(world);
    if (heroes.empty()) return;
    engine::Entity* hero = heroes[turn_++ % heroes.size()];
    engine::Entity* target = nearestInSight(world, *hero);
    if (!target) return;
    const uint64_t frame = world.clock().frameCount() + 1;
    target_ = target->ref();
    const game::HeroUnit* selected = game::BattleManager::Instance(world)->currentUnit();
    if (selected && selected->entityRef() == hero->ref()) {
        targetTapAt_ = frame;
        tapTarget(world);
        return;
    }
    tapNear(world, frame, *hero);
    targetTapAt_ = frame + Taps::framesIn(world, Taps::kTapToOrder);
}

// Where the target stands now: enemies move while the selection is reported.
void HumanPlayer::tapTarget(engine::World& world) {
    engine::EntityRef target = target_;
    target_ = {};
    if (target && target->activeInHierarchy()) tapNear(world, targetTapAt_, *target.get());
}

void HumanPlayer::tapNear(engine::World& world, uint64_t frame, const engine::Entity& aim) {
    // Evenly over the disc of the miss radius.
    const float angle = random_.range(0.0f, 2 * std::numbers::pi_v<float>);
    const float radius = pace_.missPx * std::sqrt(random_.range(0.0f, 1.0f));
    taps_.onField(world, frame, at(aim), {radius * std::cos(angle), radius * std::sin(angle)});
}

double HumanPlayer::nextWait() {
    const float drawn = random_.range(static_cast<float>(pace_.interval - pace_.spread),
                                      static_cast<float>(pace_.interval + pace_.spread));
    return std::max(HumanPace::kShortestWait, static_cast<double>(drawn));
}

}  // namespace play
