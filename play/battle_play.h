#pragma once
// One headless battle, from the scene load to its end panel, played by
// nobody or by one of the bots of play/autoplayer.h. Benchmarks and tests
// drive it frame by frame and look at the world in between:
//
//   play::Battle battle(world, {.seed = 11, .player = play::Player::Pickups});
//   while (!battle.over()) battle.playFrame();
//
// One world can play any number of battles one after the other: each
// battle loads its scene again, which ends the one before.
#include <cstdint>
#include <string>

#include "objectives/end_game.h"
#include "engine/core/entity_ref.h"
#include "play/autoplayer.h"

namespace engine {
class World;
}

namespace play {

struct BattleSetup {
    uint32_t seed = 11;
    Player player = Player::Idle;
    HumanPace pace{};  // of the human-paced player, whose slips are drawn from the seed too
    std::string scene = "Level1";  // a name of the build list or a scene file
    // Simulated seconds of real time; a battle still undecided then is a fault.
    double giveUpAfter = 600;
};

// Measures of one battle, counted from its load.
struct BattleResult {
    game::MatchOutcome outcome = game::MatchOutcome::None;
    int stars = 0;     // of a win
    float score = 0;   // the shared score at the end
    int secondsLeft = 0;  // on the countdown
    int heroDeaths = 0, enemyDeaths = 0;
    double realSeconds = 0;
    double gameSeconds = 0;
    uint64_t frames = 0;
};

class Battle {
public:
    static constexpr double kFrame = 1.0 / 60.0;  // seconds of real time per frame

    // Seeds the world's random generator and loads the scene at once. Throws
    // LoadError for a scene that cannot be loaded or has no end panel.
    Battle(engine::World& world, BattleSetup setup);

    // Decided, or given up.
    bool over() const;
    // The player's turn, then one frame.
    void playFrame();
    BattleResult result() const;
    // The player's taps so far, as lines of an input script.
    const std::string& script() const { return player_.script(); }

private:
    engine::World& world_;
    BattleSetup setup_;
    engine::Ref<game::EndGame> end_;
    Autoplayer player_;
    double startReal_, startGame_;
    uint64_t startFrame_;
};

}  // namespace play
