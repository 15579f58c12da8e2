// How much faster than real time a whole Level1 battle plays headless: from
// the scene load to the end panel, with a fixed seed, once with a player who
// never touches the screen and once with one who keeps sending heroes onto
// the sugar pickups by scripted taps.
#include <fmt/format.h>

#include <limits>

#include "battle/battle_manager.h"
#include "figures.h"
#include "game_world.h"
#include "objectives/end_game.h"
#include "objectives/hill.h"
#include "platform/input_script.h"
#include "platform/presentation.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kGiveUp = 600;            // simulated seconds: a battle that never ends is a fault
constexpr double kOrderEvery = 1.5;        // seconds between two orders of the scripted player
constexpr uint64_t kTapToOrder = 25;       // frames: a single tap is reported 0.3 s after it
constexpr uint32_t kSeed = 11;

game::EndGame& endPanel(World& world) {
    for (Entity* e : world.allEntities())
        if (auto* end = e->getComponent<game::EndGame>()) return *end;
    throw std::runtime_error("Level1 has no end panel");
}

Vec2 at(const Entity& e) { return {e.position().x, e.position().y}; }

// Taps a hero, then the pickup nearest to it, the heroes taking turns.
class PickupPlayer {
public:
    void play(World& world) {
        if (world.clock().realTime() < nextOrder_) return;
        nextOrder_ = world.clock().realTime() + kOrderEvery;
        game::BattleManager* manager = game::BattleManager::Instance();
        if (!manager || manager->getHeroes().empty()) return;
        const auto& heroes = manager->getHeroes();
        Entity* hero = heroes[turn_++ % heroes.size()].get();
        Entity* pickup = nearestPickup(world, at(*hero));
        if (!hero->activeInHierarchy() || !pickup) return;
        uint64_t frame = world.clock().frameCount() + 1;
        std::string script = tap(frame, at(*hero)) + tap(frame + kTapToOrder, at(*pickup));
        Presentation::of(world).playScript(InputScript::parse(script, "pickup-player"));
    }

private:
    static std::string tap(uint64_t frame, Vec2 p) {
        return fmt::format(R"({{"frame": {}, "pointer": "tap", "world": [{}, {}]}})", frame, p.x, p.y) + "\n";
    }
    static Entity* nearestPickup(World& world, Vec2 from) {
        Entity* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (Entity* e : world.findAllWithTag("Hill"))
            if (float d = (at(*e) - from).sqrMagnitude(); d < bestDistance) {
                bestDistance = d;
                best = e;
            }
        return best;
    }

    double nextOrder_ = 0;
    size_t turn_ = 0;
};

template <bool scripted>
void battle(benchmark::State& state) {
    double simulated = 0, gameClock = 0, frames = 0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<bench::GameWorld>();
        World& world = *game->world;
        world.random().reseed(kSeed);
        PickupPlayer player;
        state.ResumeTiming();
        world.scenes().loadNow("Level1");
        game::EndGame& end = endPanel(world);
        while (end.outcome() == game::MatchOutcome::None && world.clock().realTime() < kGiveUp) {
            if (scripted) player.play(world);
            world.runFrame(kFrame);
        }
        state.PauseTiming();
        if (end.outcome() == game::MatchOutcome::None) state.SkipWithError("the battle did not end");
        simulated += world.clock().realTime();
        gameClock += world.clock().gameClock();
        frames += static_cast<double>(world.clock().frameCount());
        won += end.outcome() == game::MatchOutcome::Won;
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

void idlePlayer(benchmark::State& state) { battle<false>(state); }
void pickupPlayer(benchmark::State& state) { battle<true>(state); }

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
                               ">= 1000x", speed >= 1000});
        }
        return figures;
    });
}
