/*
 * Turns a strategy name into a player and passes each turn to the bot that player stands for. All
 * three bots are built whatever the choice; the player fixed at construction decides which one
 * plays and whose script is returned.
 */
#include "play/autoplayer.h"

#include <algorithm>
#include <array>

#include "engine/core/world.h"

namespace play {

namespace {

constexpr std::array kStrategies{Strategy{"rush", Player::Pickups}, Strategy{"focus", Player::Focus},
                                 Strategy{"balanced", Player::Good}, Strategy{"human", Player::Human},
                                 Strategy{"idle", Player::Idle}};

}  // namespace

std::span<const Strategy> strategies() { return kStrategies; }

// The match is exact, case included; an unknown name gives nullopt, which callers must test before
// dereferencing.
std::optional<Player> strategyNamed(std::string_view name) {
    auto found = std::find_if(kStrategies.begin(), kStrategies.end(), [&](const Strategy& s) { return s.name == name; });
    return found == kStrategies.end() ? std::nullopt : std::optional(found->player);
}

std::string_view strategyName(Player player) {
    auto found =
        std::find_if(kStrategies.begin(), kStrategies.end(), [&](const Strategy& s) { return s.player == player; });
    // Dereferenced without a test for end, so every Player value needs its row in kStrategies.
    return found->name;
}

Autoplayer::Autoplayer(Player player, HumanPace pace, uint64_t seed)
    : player_(player),
      good_(player == Player::Focus ? GoodPlayer::Aim::WeakestEnemy : GoodPlayer::Aim::Sugar),
      human_(pace, seed) {}

void Autoplayer::play(engine::World& world) {
    // While the game stands still the pause menu or the end panel is up:
    // taps on the field would land on their controls.
    if (world.clock().timeScale() == 0) return;
    if (player_ == Player::Pickups) pickups_.play(world);
    if (player_ == Player::Good || player_ == Player::Focus) good_.play(world);
    if (player_ == Player::Human) human_.play(world);
}

const std::string& Autoplayer::script() const {
    // Static because the function returns a reference: an idle player has no bot whose script
    // could be lent.
    static const std::string kNone;
    if (player_ == Player::Pickups) return pickups_.script();
    if (player_ == Player::Human) return human_.script();
    return player_ == Player::Idle ? kNone : good_.script();
}

}  // namespace play
