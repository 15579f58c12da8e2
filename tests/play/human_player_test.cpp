// The human-paced player on the real Level1 scene: its orders come at the
// pace it is given, counted from the end of the start countdown, and its
// taps slip from their aim by no more than its miss radius.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "play/battle_play.h"
#include "play/collection_plan.h"
#include "support/battle_world.h"

namespace {

struct Tap {
    uint64_t frame = 0;
    double x = 0, y = 0;
};

// The first `seconds` of Level1 played by the human player at `pace`: its taps, frames counted from the load.
std::vector<Tap> humanTaps(play::HumanPace pace, double seconds, uint32_t seed = 6) {
    testing_support::BattleWorld t;
    play::own(t.prefs, play::planCollection(*t.world).front());
    play::Battle battle(*t.world, {.seed = seed, .player = play::Player::Human, .pace = pace, .scene = "Level1"});
    const uint64_t start = t.world->clock().frameCount();
    for (int frame = 0; frame < seconds / play::Battle::kFrame && !battle.over(); ++frame) battle.playFrame();
    std::vector<Tap> taps;
    std::istringstream lines(battle.script());
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json tap = nlohmann::json::parse(line);
        taps.push_back({tap["frame"].get<uint64_t>() - start, tap["x"].get<double>(), tap["y"].get<double>()});
    }
    return taps;
}

constexpr uint64_t kTargetAfter = 25;  // frames from the hero's tap to the target's

}  // namespace

TEST(HumanPlayer, OrdersComeAtItsPaceOnceTheBattleRuns) {
    struct Case {
        double interval;
        uint64_t frames;  // between two orders
    } cases[] = {{2.5, 150}, {4, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        std::vector<Tap> taps = humanTaps({.interval = c.interval, .spread = 0, .missPx = 0}, 40);
        ASSERT_GE(taps.size(), 4u);
        // The game clock is held through the start countdown (3 s), and the first look takes a wait too.
        EXPECT_GE(taps.front().frame, 180 + c.frames);
        std::vector<uint64_t> orders;
        for (size_t i = 0; i < taps.size(); ++i)
            if (i == 0 || taps[i].frame != taps[i - 1].frame + kTargetAfter) orders.push_back(taps[i].frame);
        for (size_t i = 1; i < orders.size(); ++i) {
            EXPECT_GE(orders[i] - orders[i - 1] + 1, c.frames) << "order " << i;
            EXPECT_LE(orders[i] - orders[i - 1], c.frames + 1) << "order " << i;
        }
    }
}

TEST(HumanPlayer, ATapSlipsFromItsAimByNoMoreThanTheMissRadius) {
    // The same seed: the same first look, so the first tap aims at the same hero.
    const Tap aimed = humanTaps({.missPx = 0}, 10).front();
    for (float miss : {4.0f, 12.0f, 40.0f}) {
        SCOPED_TRACE(miss);
        const Tap slipped = humanTaps({.missPx = miss}, 10).front();
        EXPECT_EQ(slipped.frame, aimed.frame);
        const double off = std::hypot(slipped.x - aimed.x, slipped.y - aimed.y);
        EXPECT_GT(off, 0);
        EXPECT_LE(off, miss + 1e-3);
    }
}
