// A thousand Level1 battles in one process and one world, each with its own
// seed, the scene loaded again for each, idle and scripted players taking
// turns, every rule of play checked after every frame (a broken rule ends the
// run as an error), the world's bookkeeping every kValidateEvery frames (every
// frame would make the soak a measure of the validator). The resident memory
// after the early battles against that after the last shows what one battle
// leaves behind.
//
//   ST_SOAK_BATTLES=50 build-rel/bench_soak    # a shorter run
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "figures.h"
#include "game_world.h"
#include "play/battle_invariants.h"
#include "play/battle_play.h"

namespace {

constexpr int kDefaultBattles = 1000;
constexpr int kEarlyBattles = 10;  // by then every pool and cache has grown to its battle size
constexpr uint32_t kFirstSeed = 1000;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kValidateEvery = 60;  // frames: a second of play

// The first broken rule of the run, or a battle that never ended.
std::string failure;

int battlesToPlay() {
    const char* text = std::getenv("ST_SOAK_BATTLES");
    int n = text ? std::atoi(text) : kDefaultBattles;
    return n > 0 ? n : kDefaultBattles;
}

// Resident set size, from the second field of /proc/self/statm (pages).
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Plays battle `index` to its end; the first broken rule, or a battle that
// never ends, as an error message.
std::string playChecked(engine::World& world, int index) {
    uint32_t seed = kFirstSeed + static_cast<uint32_t>(index);
    play::Battle battle(world, {.seed = seed, .player = index % 2 ? play::Player::Pickups : play::Player::Idle});
    play::BattleInvariants invariants(world, kValidateEvery);
    while (!battle.over()) {
        battle.playFrame();
        if (auto broken = invariants.check(); !broken.empty())
            return fmt::format("battle {} (seed {}): {}", index + 1, seed, broken.front().describe());
    }
    if (battle.result().outcome == game::MatchOutcome::None)
        return fmt::format("battle {} (seed {}) did not end", index + 1, seed);
    return {};
}

void soak(benchmark::State& state) {
    const int battles = battlesToPlay();
    double earlyResident = 0, lastResident = 0;
    for (auto _ : state) {
        bench::GameWorld game;
        for (int i = 0; i < battles && failure.empty(); ++i) {
            failure = playChecked(*game.world, i);
            if (i + 1 == kEarlyBattles) earlyResident = residentBytes();
        }
        lastResident = residentBytes();
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        state.SkipWithError(failure.c_str());
    }
    state.counters["battles"] = battles;
    state.counters["early_rss_mib"] = earlyResident / kMiB;
    state.counters["last_rss_mib"] = lastResident / kMiB;
}

double counter(const bench::Result& r, const std::string& name) {
    auto it = r.counters.find(name);
    return it == r.counters.end() ? 0 : it->second;
}

std::vector<bench::Figure> figures(const bench::Results& results) {
    const bench::Result& r = bench::find(results, "soak");
    double battles = counter(r, "battles");
    double early = counter(r, "early_rss_mib"), last = counter(r, "last_rss_mib");
    double laterBattles = battles - kEarlyBattles;
    double growth = laterBattles > 0 ? (last - early) * 1024 / laterBattles : 0;
    double rate = r.realSeconds > 0 ? battles / r.realSeconds : 0;
    return {{fmt::format("resident memory after battle {}", kEarlyBattles), early, "MiB", "< 64 MiB", early < 64},
            {fmt::format("resident memory after battle {:.0f}", battles), last, "MiB", "< 64 MiB", last < 64},
            {"resident growth per battle after those", growth, "KiB", "< 1 KiB", laterBattles > 0 && growth < 1},
            {"battles per second, every rule checked every frame", rate, "/s", "(a measure)", true}};
}

}  // namespace

BENCHMARK(soak)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    int status = bench::runAndTabulate(argc, argv, figures);
    return failure.empty() ? status : 1;
}
