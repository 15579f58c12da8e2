#pragma once
// A scripted player with a person's pace, eyes and finger, the measure of
// the levels' difficulty (docs/balance.md). Every few seconds (HumanPace) it
// looks at one hero, the heroes taking turns, picks what lies nearest to it
// on the screen, a lying sugar pickup or an enemy, and taps the hero (unless
// it is the selected one), then that target where it stands then. Each tap
// lands a few pixels off the point aimed at, so a small target is sometimes
// missed and the tap lands on the ground. It knows only what the screen
// shows: no values, health or plans of the enemies.
//
//   play::HumanPlayer human({.interval = 3.5, .spread = 1.5, .missPx = 12}, seed);
//   for (;;) { human.play(world); world.runFrame(dt); }
#include <cstdint>
#include <string>

#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "play/human_pace.h"
#include "play/taps.h"

namespace engine {
class World;
class Entity;
}  // namespace engine

namespace play {

class HumanPlayer {
public:
    // The same pace and seed give the same taps in the same battle.
    HumanPlayer(HumanPace pace, uint64_t seed);

    // Call once before each frame; gives an order when one is due.
    void play(engine::World& world);
    // Every tap given so far, as lines of an input script.
    const std::string& script() const { return taps_.script(); }

private:
    void order(engine::World& world);
    void tapTarget(engine::World& world);
    void tapNear(engine::World& world, uint64_t frame, const engine::Entity& aim);
    double nextWait();

    HumanPace pace_;
    engine::Random random_;
    Taps taps_;
    double nextOrder_ = -1;  // game clock; below 0 until the first look
    size_t turn_ = 0;
    // The target of an order whose hero has been tapped, tapped once the
    // selection has been reported.
    engine::EntityRef target_;
    uint64_t targetTapAt_ = 0;
};

}  // namespace play
