/*
 * Plays a grid of levels, strategies and battle numbers in worker processes and adds the results
 * up in a balance table. The parent plans the collections and lists the tasks first, so that the
 * forked workers have both in their memory. A worker gets a task's number, plays that battle in a
 * game of its own and sends back the result. The table goes to the standard output, progress and
 * errors to the standard error.
 */
#include "app/simulate.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "app/balance_table.h"
#include "app/platform.h"
#include "app/worker_pool.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/load_context.h"
#include "engine/data/prefs_store.h"
#include "engine/data/registry.h"
#include "engine/data/scene_manager.h"
#include "game_registry.h"

namespace app {

namespace {

// A store that is never saved: the battles' progress goes nowhere.
constexpr const char* kScratchStore = "/nonexistent/sugar-tactics-simulate.json";

// Level and strategy are positions in the options' lists, not values, so the same numbers later
// find the row of the table.
struct Task {
    size_t level = 0;  // index into the options' levels
    size_t strategy = 0;
    int index = 0;
};

// One splitmix64 step: the unsigned arithmetic wraps by design, and neighbouring inputs such as 1
// and 2 come out far apart.
uint64_t splitmix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The cast keeps a char above 127 from being sign-extended where char is signed, which would
// change the hash between platforms.
uint64_t nameHash(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

// From what the battle is, never from where or when it is played.
uint32_t battleSeed(uint64_t seed, int level, play::Player strategy, int index) {
    // Each part is mixed in before the next, so their order counts: level 2, battle 3 does not run
    // through the same values as level 3, battle 2. The strategy enters by name, so reordering the
    // strategies leaves the seeds alone.
    uint64_t h = splitmix64(seed);
    for (uint64_t part : {static_cast<uint64_t>(level), nameHash(play::strategyName(strategy)),
                          static_cast<uint64_t>(index)})
        h = splitmix64(h ^ part);
    // Folds the upper half into the lower, so that all 64 bits have a say in the 32 kept.
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// The game as the application sets it up, headless and made afresh for each
// battle: nothing of one battle (assets, respawn turns, the world's own
// instances) reaches the next.
struct FreshGame {
    FreshGame(const std::string& assetsDir, engine::AudioDevice& audio) : assets(assetsDir, registry) {
        game::registerAll(registry);
        registry.setAudio(&audio);
        world = std::make_unique<engine::World>(registry, assets);
        world->setPrefs(&prefs);
        world->assets().layers();
        world->scenes().readBuildList();
    }
    // The order of the members matters: the world is built over the registry, the assets and the
    // store, and as the last member it is destroyed first.
    engine::Registry registry;
    engine::Assets assets;
    engine::PrefsStore prefs{kScratchStore};
    std::unique_ptr<engine::World> world;
};

play::BattleResult playBattle(Platform& platform, const std::string& assetsDir, const play::Collection& collection,
                              play::Player strategy, const play::HumanPace& pace, uint32_t seed) {
    FreshGame game(assetsDir, platform.audio);
    // The collection is in the store before the battle is made, so the battle starts with it
    // already there.
    play::own(game.prefs, collection);
    play::Battle battle(*game.world,
                        {.seed = seed, .player = strategy, .pace = pace, .scene = fmt::format("Level{}", collection.level)});
    while (!battle.over()) battle.playFrame();
    return battle.result();
}

class ProgressBar {
public:
    explicit ProgressBar(size_t total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    void show(size_t done) {
        constexpr size_t kWidth = 40;
        // Whole cells, rounded down: 30 of 100 battles fill 30 * 40 / 100 = 12. The total must not
        // be 0.
        const size_t filled = done * kWidth / total_;
        // Redrawn when it grows by a cell or a battle of a short run ends.
        if (filled == shown_ && total_ > kWidth && done != total_) return;
        shown_ = filled;
        std::cerr << fmt::format("\rsimulate [{:<{}}] {}/{} battles, {:.1f} s", std::string(filled, '#'), kWidth,
                                 done, total_, seconds())
                  << (done == total_ ? "\n" : "") << std::flush;
    }
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    size_t total_;
    // The largest size_t, which no count of cells equals, so the first call draws even an empty
    // bar.
    size_t shown_ = static_cast<size_t>(-1);
    std::chrono::steady_clock::time_point start_;
};

// The plan's collections, or the first level's on every level for a player who never spends a coin.
std::vector<play::Collection> plannedCollections(Platform& platform, const std::string& assetsDir, bool noUpgrades) {
    FreshGame game(assetsDir, platform.audio);
    std::vector<play::Collection> plan = play::planCollection(*game.world);
    // The first round assigns the front to itself. The new value is built whole before the
    // assignment, so the later levels still copy an intact front.
    if (noUpgrades)
        for (play::Collection& c : plan) c = {.level = c.level, .heroLevels = plan.front().heroLevels, .deck = plan.front().deck};
    return plan;
}

}  // namespace

int simulate(const SimulateOptions& options, const std::string& assetsDir) {
    const std::string assets = assetsDir.empty() ? ST_ASSETS_DIR : assetsDir;
    // Headless: no display, no sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Made after the two variables are set, because SDL reads them when it starts its drivers.
    Platform platform;
    std::vector<play::Collection> plan;
    try {
        // Bad data found while planning ends the run here with status 2, before a worker is
        // started.
        plan = plannedCollections(platform, assets, options.noUpgrades);
    } catch (const engine::LoadError& e) {
        std::cerr << "sugar-tactics: " << e.what() << "\n";
        return 2;
    }
    std::vector<Task> tasks;
    // Battles vary fastest, then strategies, then levels: with 2 strategies of 3 battles, task 7
    // is the second level, first strategy, battle 1.
    for (size_t l = 0; l < options.levels.size(); ++l)
        for (size_t s = 0; s < options.strategies.size(); ++s)
            for (int i = 0; i < options.battles; ++i) tasks.push_back({l, s, i});
    // Runs in a worker, on that process's copy of what it captures: a change made here never
    // reaches the parent, only the returned result does. The plan is indexed from 0 and levels
    // count from 1.
    auto work = [&](size_t n) {
        const Task& t = tasks[n];
        const int level = options.levels[t.level];
        const play::Player strategy = options.strategies[t.strategy];
        return playBattle(platform, assets, plan[static_cast<size_t>(level - 1)], strategy, options.humanPace,
                          battleSeed(options.seed, level, strategy, t.index));
    };
    // 0 jobs stands for one worker per usable core.
    const unsigned jobs = options.jobs ? options.jobs : usableCores();
    ProgressBar bar(tasks.size());
    std::vector<play::BattleResult> results;
    try {
        results = runInWorkers(tasks.size(), jobs, work, [&](size_t done) { bar.show(done); });
    } catch (const std::runtime_error& e) {
        std::cerr << "\nsugar-tactics: simulate: " << e.what() << "\n";
        return 1;
    }
    std::cerr << fmt::format("{} battles in {:.1f} s on {} worker{}\n", tasks.size(), bar.seconds(), jobs,
                             jobs == 1 ? "" : "s");

    BalanceTable table;
    table.seed = options.seed;
    table.battles = options.battles;
    table.noUpgrades = options.noUpgrades;
    // Levels and rows are added in the order of the options' lists, which is what lets a task's
    // two positions address its row.
    for (int level : options.levels) {
        BalanceTable::Level& entry = table.levels.emplace_back();
        entry.collection = plan[static_cast<size_t>(level - 1)];
        for (play::Player strategy : options.strategies) entry.rows.push_back({strategy, {}});
    }
    // Results are added in the order of the tasks, not in the order the battles finished.
    for (size_t n = 0; n < tasks.size(); ++n) table.levels[tasks[n].level].rows[tasks[n].strategy].tally.add(results[n]);
    std::cout << (options.json ? table.json().dump(2) + "\n" : table.text()) << std::flush;
    return 0;
}

}  // namespace app
