#pragma once
// A battle field for the enemy behaviours: the real game registry, assets and
// units (heroes from their templates, enemies with AI1, AI2 and AILogic), a
// command-points pool and plain pickups (entities tagged "Hill", which the
// behaviours look for; nothing collects them).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/control_points_manager.h"
#include "foundation/team.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace ai_testing {

inline std::string testData(const std::string& file) { return std::string(ST_TEST_DATA) + "/ai/" + file; }

constexpr int kEnemyTeam = static_cast<int>(game::Team::EnemyUnit);
// Both enemy templates cost this much per order.
constexpr float kEnemyCost = 3;

struct AIField {
    AIField() {
        t.world->scenes().loadNow(testData("AIField.json"));
        t.run(1);
        pool = t.world->findByName("ControlPointsManager")->getComponent<game::ControlPointsManager>();
    }

    engine::Entity& spawn(const std::string& templ, const std::string& name, engine::Vec3 at) {
        engine::Entity& e = engine::instantiate(*t.world, *t.assets.loadTemplate(templ), at, 0);
        e.setName(name);
        return e;
    }
    engine::Entity& hero(const std::string& name, engine::Vec3 at) {
        return spawn("templates/units/heroes/Hero0.json", name, at);
    }
    // AI1 on, AI2 off at placement.
    engine::Entity& attacker(engine::Vec3 at) { return spawn(testData("Attacker.json"), "Attacker", at); }
    // AI1 off, AI2 on at placement.
    engine::Entity& collector(engine::Vec3 at) { return spawn(testData("Collector.json"), "Collector", at); }
    engine::Entity& hill(const std::string& name, engine::Vec3 at) {
        engine::Entity& e = t.world->createEntity(name);
        e.setTag("Hill");
        e.setPosition(at);
        return e;
    }

    // Runs the frame in which the spawned units start; times below count from it.
    void begin() {
        t.run(1);
        startTime = t.world->clock().gameClock();
    }
    double sinceStart() const { return t.world->clock().gameClock() - startTime; }
    void runTo(double seconds) {
        while (sinceStart() < seconds - 1e-9) t.run(1);
    }

    static game::Health& health(engine::Entity& unit) { return *unit.getComponentInChildren<game::Health>(); }
    static game::HeroUnit& controller(engine::Entity& unit) { return *unit.getComponent<game::HeroUnit>(); }
    static void kill(engine::Entity& unit) { health(unit).TakeDamage(1e6f); }
    // Keeps a unit alive through the fights its orders lead to.
    static void makeSturdy(engine::Entity& unit) { health(unit).InitHealth(1e6f); }
    static engine::EntityRef attackOrder(engine::Entity& unit) { return controller(unit).GetHeroTargetObj(); }
    static float distance(const engine::Entity& a, const engine::Entity& b) {
        engine::Vec2 d = a.position().xy() - b.position().xy();
        return std::hypot(d.x, d.y);
    }

    float enemyBalance() const { return pool->GetTeamBalance(kEnemyTeam); }

    engine::LogCapture log;
    testing_support::TestWorld t;
    game::ControlPointsManager* pool = nullptr;
    double startTime = 0;
};

// Counts the enemy team's payments: drops of its balance from frame to frame
// (the refill only ever raises it).
struct Payments {
    explicit Payments(const AIField& field) : field(field), last(field.enemyBalance()) {}
    void sample() {
        float now = field.enemyBalance();
        if (now < last) ++count;
        last = now;
    }
    const AIField& field;
    float last;
    int count = 0;
};

}  // namespace ai_testing
