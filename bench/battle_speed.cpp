// How much faster than real time a whole Level1 battle plays headless: from
// the scene load to the end panel, with a fixed seed, once with a player who
// never touches the screen and once with one who keeps sending heroes onto
// the sugar pickups by scripted taps.
#include <fmt/format.h>

#include "figures.h"
#include "game_world.h"
#include "play/battle_play.h"

namespace {

constexpr uint32_t kSeed = 11;

template <play::Player player>
void battle(benchmark::State& state) {
    double simulated = 0, gameClock = 0, frames = 0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<bench::GameWorld>();
        state.ResumeTiming();
        play::Battle battle(*game->world, {.seed = kSeed, .player = player});
        while (!battle.over()) battle.playFrame();
        state.PauseTiming();
        play::BattleResult result = battle.result();
        if (result.outcome == game::MatchOutcome::None) state.SkipWithError("the battle did not end");
        simulated += result.realSeconds;
        gameClock += result.gameSeconds;
        frames += static_cast<double>(result.frames);
        won += result.outcome == game::MatchOutcome::Won;
        game.reset();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    state.counters["simulated_s"] = Counter(simulated, Counter::kAvgIterations);
    state.counters["game_clock_s"] = Counter(gameClock, Counter::kAvgIterations);
    state.counters["frames"] = Counter(frames, Counter::kAvgIterations);
    state.counters["won"] = Counter(won, Counter::kAvgIterations);
    // Simulated seconds per second of this thread's CPU time.
    state.counters["speed"] = Counter(simulated, Counter::kIsRate);
}

void idlePlayer(benchmark::State& state) { battle<play::Player::Idle>(state); }
void pickupPlayer(benchmark::State& state) { battle<play::Player::Pickups>(state); }

}  // namespace

BENCHMARK(idlePlayer)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(pickupPlayer)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    return bench::runAndTabulate(argc, argv, [](const bench::Results& results) {
        std::vector<bench::Figure> figures;
        for (const char* name : {"idlePlayer", "pickupPlayer"}) {
            const bench::Result& r = bench::find(results, name);
            double speed = r.cpuSeconds > 0 ? r.counters.at("simulated_s") / r.cpuSeconds : 0;
            figures.push_back({fmt::format("Level1 battle, {} (x real time, one core)", name), speed, "x",
                               ">= 2000x", speed >= 2000});
        }
        return figures;
    });
}
