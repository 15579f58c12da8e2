#pragma once
// The player's side played by one of the scripted players, all of which give
// their orders as taps through the world's input queue (play/taps.h) and so
// pay command points as a person does. The strategies by name, as
// `--autoplay NAME` and `simulate --strategy NAME` take them:
//   rush      the pickup player: a hero after another onto the nearest sugar
//   focus     the good player aimed at the weakest enemy: focus fire
//   balanced  the good player: collects what is worth the walk, fights the
//             enemies about to take sugar near home; defends the score
//   human     the human-paced player: an order every few seconds, to what
//             lies nearest the hero it looks at, taps a few pixels off
//   idle      nobody: the heroes only defend themselves where they stand
//
//   play::Autoplayer bot(*play::strategyNamed("balanced"));
//   for (;;) { bot.play(world); world.runFrame(dt); }
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"
#include "play/good_player.h"
#include "play/human_player.h"
#include "play/pickup_player.h"

namespace engine {
class World;
}

namespace play {

enum class Player { Idle, Pickups, Good, Focus, Human };

struct Strategy {
    std::string_view name;
    Player player = Player::Idle;
};

// rush, focus, balanced, human, idle: every strategy a bot plays.
std::span<const Strategy> strategies();
std::optional<Player> strategyNamed(std::string_view name);
std::string_view strategyName(Player player);

class Autoplayer {
public:
    // The human-paced player plays at `pace` and draws its slips from `seed`.
    explicit Autoplayer(Player player, HumanPace pace = {}, uint64_t seed = 1);
    // Call once before each frame; gives an order when one is due.
    void play(engine::World& world);
    // Every tap given so far, as lines of an input script.
    const std::string& script() const;

private:
    Player player_;
    PickupPlayer pickups_;
    GoodPlayer good_;
    HumanPlayer human_;
};

// A bot in a running game: it plays at the end of every frame, which is
// before the next one. The application installs it for `--autoplay`.
class AutoplaySystem : public engine::EngineSystem {
public:
    explicit AutoplaySystem(Player player, HumanPace pace = {}, uint64_t seed = 1) : bot_(player, pace, seed) {}
    // Its turn before the first frame, as a battle played headless has it.
    void start(engine::World& world) { bot_.play(world); }
    void onEndOfFrame(engine::World& world) override { bot_.play(world); }

private:
    Autoplayer bot_;
};

}  // namespace play
