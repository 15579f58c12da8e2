#pragma once
// A scripted player who plays a battle the way a practised person does:
// each look at the field it picks one order and gives it by taps through
// the world's input queue (tap the hero unless it is selected, then the
// target), as the PickupPlayer does. In order:
// - the lying pickup worth most per second of walking goes to the free hero
//   that reaches it first; each enemy near a pickup halves its worth, and
//   one with an enemy right on it is left to the fight;
// - when no pickup is worth the walk, the enemy nearest to taking a pickup
//   near the heroes' side is attacked by the nearest free hero, and failing
//   that the enemy nearest to any pickup;
// and it never taps while the heroes' command points cannot pay the order.
// A hero counts as busy until its pickup is gone, its enemy is dead or its
// errand has taken too long.
//
// Aimed at the weakest enemy instead, every free hero in turn is sent onto
// the living enemy with the least health (focus fire), and pickups are
// collected only while no enemy is on the field.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "play/taps.h"

namespace engine {
class World;
class Entity;
}  // namespace engine

namespace play {

class GoodPlayer {
public:
    enum class Aim { Sugar, WeakestEnemy };

    explicit GoodPlayer(Aim aim = Aim::Sugar) : aim_(aim) {}

    // Call once before each frame; gives an order when one is due.
    void play(engine::World& world);
    // Every tap given so far, as lines of an input script.
    const std::string& script() const { return taps_.script(); }

private:
    // A hero sent somewhere: it counts as busy until the errand ends.
    struct Errand {
        engine::EntityRef hero;
        engine::EntityRef target;  // a pickup or an enemy
        double until = 0;          // game clock: given up after this
    };
    struct Order {
        engine::EntityRef hero;
        engine::EntityRef target;
        double lasts = 0;  // seconds of game time the errand may take
    };

    void forgetEndedErrands(engine::World& world);
    bool busy(engine::EntityRef hero) const;
    bool claimed(engine::EntityRef target) const;
    std::vector<engine::Entity*> freeHeroes(engine::World& world) const;
    Order collection(engine::World& world) const;
    Order fight(engine::World& world, bool nearHomeOnly) const;
    Order focusFire(engine::World& world) const;
    Order attack(engine::World& world, engine::Entity& enemy) const;
    Order nextOrder(engine::World& world) const;
    void give(engine::World& world, const Order& order);
    void tapTarget(engine::World& world);

    Aim aim_;
    Taps taps_;
    std::vector<Errand> errands_;
    // An order whose hero has been tapped: its target is tapped where it
    // stands once the selection has been reported (enemies move meanwhile).
    Order pending_;
    uint64_t targetTapAt_ = 0;
    uint64_t nextLook_ = 0;  // frames of the world's clock
};

}  // namespace play
