/*
 * Gives an order by taking the next hero in turn, finding the "Hill" entity closest to it and
 * queuing two taps through Taps, the hero's first.
 */
#include "play/pickup_player.h"

#include <cstdint>
#include <limits>

#include "battle/battle_manager.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"

namespace play {

namespace {

constexpr double kOrderEvery = 1.5;  // seconds between two orders

engine::Vec2 at(const engine::Entity& e) { return {e.position().x, e.position().y}; }

engine::Entity* nearestPickup(engine::World& world, engine::Vec2 from) {
    engine::Entity* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::Entity* e : world.findAllWithTag("Hill"))
        if (float d = (at(*e) - from).sqrMagnitude(); d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    return best;
}

}  // namespace

void PickupPlayer::play(engine::World& world) {
    if (world.clock().realTime() < nextOrder_) return;
    // Set before the checks below, so an attempt that finds no hero or pickup also waits the full
    // 1.5 s.
    nextOrder_ = world.clock().realTime() + kOrderEvery;
    game::BattleManager* manager = game::BattleManager::Instance(world);
    if (!manager || manager->getHeroes().empty()) return;
    const auto& heroes = manager->getHeroes();
    // The turn moves on even past an inactive hero: of 3 heroes, turn_ 4 picks index 1. The empty
    // check above keeps the modulo off zero.
    engine::Entity* hero = heroes[turn_++ % heroes.size()].get();
    if (!hero || !hero->activeInHierarchy()) return;
    engine::Entity* pickup = nearestPickup(world, at(*hero));
    if (!pickup) return;
    const uint64_t frame = world.clock().frameCount() + 1;
    taps_.onField(world, frame, at(*hero));
    taps_.onField(world, frame + Taps::framesIn(world, Taps::kTapToOrder), at(*pickup));
}

}  // namespace play
