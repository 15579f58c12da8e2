// The cost of one battle frame without drawing as the battle grows: 25, 50,
// 100, 200 and 400 units (half a side each, all sensing, fighting and
// walking) and five live projectiles a unit, on Level1's field grown so that
// the units have as much room each as in a Level1 battle. The exponent of the
// growth is fitted over the five sizes. The field has no sugar: so many units
// would carry the score to its end, and the end panel stops the battle.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "combat/projectile.h"
#include "figures.h"
#include "game_world.h"
#include "engine/physics/rigidbody.h"
#include "units/hero_unit.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel1Units = 6;
constexpr int kProjectilesPerUnit = 5;  // 1000 for 200 units
constexpr int kWarmUpFrames = 150;      // per unit of growth: the armies have met
constexpr int kFramesPerSwing = 60;     // the projectiles turn back every second
constexpr float kProjectileSpeed = 3;
const int kSizes[] = {25, 50, 100, 200, 400};

using Json = nlohmann::json;

void scalePoint(Json& point, float s) {
    point[0] = point[0].get<float>() * s;
    point[1] = point[1].get<float>() * s;
}

// Level1 grown by `s` in both directions, without its three enemies, its
// start countdown and its sugar (then only the match timer ends the battle).
Json grownLevel1(const Assets& assets, float s) {
    Json scene = assets.readJson("scenes/Level1.json");
    Json kept = Json::array();
    for (Json& e : scene["entities"]) {
        std::string name = e.value("name", "");
        if (name.starts_with("Enemy10") || name == "StartCountdown" || name == "SugarManager") continue;
        if (e.contains("position")) scalePoint(e["position"], s);
        if (e.contains("scale") && name != "Main Camera") scalePoint(e["scale"], s);
        if (name == "NavField") scalePoint(e["components"]["NavField"]["size"], s);
        if (name == "Main Camera") e["components"]["Camera"]["orthographicSize"] = 5 * s;
        kept.push_back(std::move(e));
    }
    scene["entities"] = std::move(kept);
    return scene;
}

// A grid of `count` units over the band of one side, heroes below, enemies
// above; the deck's three heroes come from the scene's own start points.
void addArmy(Json& entities, int count, bool enemies, float s) {
    int columns = static_cast<int>(std::ceil(std::sqrt(count * 4.0)));
    int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        float x = (-2.4f + 4.8f * ((i % columns) + 0.5f) / columns) * s;
        float y = (2.2f + 1.2f * ((i / columns) + 0.5f) / rows) * s * (enemies ? 1 : -1);
        Json unit = {{"position", {x, y, 0}}};
        if (enemies) {
            unit["name"] = "Enemy" + std::to_string(i);
            unit["template"] = "templates/units/enemies/Enemy10" + std::to_string(i % 3) + ".json";
            unit["rotation"] = 180;
            unit["components"] = {{"HeroUnit", {{"isRespawnable", true}}},
                                  {"AI1", Json::object()},
                                  {"AI2", {{"enabled", false}}},
                                  {"AILogic", Json::object()}};
        } else {
            unit["name"] = "Hero" + std::to_string(i);
            unit["template"] = "templates/units/heroes/Hero" + std::to_string(i % 3) + ".json";
            unit["components"] = {{"HeroUnit", {{"isRespawnable", true}}}};
        }
        entities.push_back(std::move(unit));
    }
}

struct ScaledBattle {
    explicit ScaledBattle(int units) {
        World& world = *game.world;
        float s = std::sqrt(static_cast<float>(units) / kLevel1Units);
        Json scene = grownLevel1(game.assets, s);
        int heroes = (units + 1) / 2;
        addArmy(scene["entities"], heroes - 3, false, s);
        addArmy(scene["entities"], units / 2, true, s);
        scenePath = bench::temporaryPrefsPath() + ".scene.json";
        std::ofstream(scenePath) << scene.dump();
        world.random().reseed(5);
        world.scenes().loadNow(scenePath);
        world.runFrame(kFrame);
        // Every hero marches on the enemies' side.
        for (Entity* e : world.findAllWithTag("HeroUnit"))
            if (auto* hero = e->getComponent<game::HeroUnit>())
                hero->GoTo({e->position().x, -e->position().y, 0});
        spawnProjectiles(units * kProjectilesPerUnit, s);
        for (int i = 0; i < kWarmUpFrames * s; ++i) frame();
    }
    ~ScaledBattle() { std::filesystem::remove(scenePath); }

    void spawnProjectiles(int count, float s) {
        World& world = *game.world;
        auto bullet = game.assets.loadTemplate("templates/combat/Bullet.json");
        std::mt19937 random(9);
        std::uniform_real_distribution<float> across(-1, 1);
        for (int i = 0; i < count; ++i) {
            Entity& e = instantiate(world, *bullet, {across(random) * 2.6f * s, across(random) * 3.8f * s, 0}, 0);
            e.getComponent<game::Projectile>()->SelfDestroyAfter = 1e9f;
            auto* body = e.getComponent<Rigidbody2D>();
            body->setVelocity(Vec2{across(random), across(random)} * kProjectileSpeed);
            projectiles.push_back(body);
        }
    }

    void frame() {
        if (++frames % kFramesPerSwing == 0)
            for (Rigidbody2D* b : projectiles) b->setVelocity(b->velocity() * -1);
        game.world->runFrame(kFrame);
    }

    bench::GameWorld game;
    std::string scenePath;
    std::vector<Rigidbody2D*> projectiles;
    int frames = 0;
};

void battleFrame(benchmark::State& state) {
    ScaledBattle battle(static_cast<int>(state.range(0)));
    for (auto _ : state) battle.frame();
    // The end panel stops the clock: the frames after it measured no battle.
    if (battle.game.world->clock().timeScale() == 0) state.SkipWithError("the battle ended while measured");
    state.counters["entities"] = static_cast<double>(battle.game.world->entityCount());
    // Shots the units fired that are in flight, besides the bench's own bullets.
    state.counters["shots"] = static_cast<double>(battle.game.world->findComponents<game::Projectile>().size() -
                                                  battle.projectiles.size());
    state.counters["units"] = static_cast<double>(battle.game.world->findAllWithTag("HeroUnit").size() +
                                                  battle.game.world->findAllWithTag("EnemyUnit").size());
}

}  // namespace

BENCHMARK(battleFrame)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Iterations(300)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runAndTabulate(argc, argv, [](const bench::Results& results) {
        std::vector<bench::Figure> figures;
        // Least squares of log(cost) over log(units).
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int n : kSizes) {
            double ms = bench::find(results, "battleFrame/" + std::to_string(n)).cpuSeconds * 1e3;
            figures.push_back({fmt::format("one frame, {} units and {} projectiles", n, n * kProjectilesPerUnit), ms,
                               "ms", n == 200 ? "<= 2 ms" : "-", n != 200 || ms <= 2});
            double x = std::log(n), y = std::log(ms);
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        double count = std::size(kSizes);
        double exponent = (count * sxy - sx * sy) / (count * sxx - sx * sx);
        // At a fixed density each unit meets a fixed number of others: the cost should grow about linearly.
        figures.push_back({"growth exponent, 25 to 400 units", exponent, "", "about 1 (<= 1.3)", exponent <= 1.3});
        return figures;
    });
}
