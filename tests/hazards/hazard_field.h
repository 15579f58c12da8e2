#pragma once
// A field for hazard tests: the real game registry and assets on an open
// walkable field (the unit tests' Field.json), real heroes, templates of the
// test's own written into a temporary folder, and tagged points. Frames are
// 1/64 s, which binary floating point holds exactly: game-clock differences
// are then exact, and a cooldown's "strictly more than" shows on its frame.
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"

namespace hazard_testing {

struct HazardField {
    static constexpr double kDt = 1.0 / 64.0;

    HazardField() {
        t.world->scenes().loadNow(ST_TEST_DATA "/heroes/Field.json");
        run(1);
    }

    void run(int frames) { t.run(frames, kDt); }
    void runSeconds(double seconds) { t.runSeconds(seconds, kDt); }
    double clock() const { return t.world->clock().gameClock(); }

    engine::Entity& spawn(const std::string& templ, engine::Vec3 at = {}) {
        return engine::instantiate(*t.world, *t.assets.loadTemplate(templ), at, 0);
    }
    engine::Entity& hero(engine::Vec3 at, int id = 0) {
        return spawn("templates/units/heroes/Hero" + std::to_string(id) + ".json", at);
    }
    // Writes `json` as a template named `name` and creates it at `at`.
    engine::Entity& spawnJson(const std::string& name, const std::string& json, engine::Vec3 at = {}) {
        return spawn(dir.write(name + ".json", json).string(), at);
    }
    engine::Entity& point(const char* tag, engine::Vec3 at) {
        engine::Entity& e = t.world->createEntity(std::string(tag) + "Point");
        e.setTag(tag);
        e.setPosition(at);
        return e;
    }
    // Live entities of that name, active or not, not about to go.
    int countNamed(const std::string& name) const {
        int n = 0;
        for (engine::Entity* e : t.world->allEntities()) n += e->name() == name && !e->isDestroyPending();
        return n;
    }

    testing_support::TestWorld t;
    engine::LogCapture log;
    testing_support::TempDir dir;
};

}  // namespace hazard_testing
