#pragma once
// A battle field for unit controller tests: the real game registry and
// assets, an open walkable field, real hero templates, and passive enemy
// dummies (an enemy's body, hit area and health, but no controller, so they
// neither shoot nor move unless a test moves them).
#include <gtest/gtest.h>

#include <string>

#include "combat/skill.h"
#include "combat/target_finder.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/render/sprite_renderer.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"
#include "units/movment2d.h"

namespace hero_testing {

inline std::string testData(const std::string& file) { return std::string(ST_TEST_DATA) + "/heroes/" + file; }

struct UnitField {
    UnitField() {
        t.world->scenes().loadNow(testData("Field.json"));
        t.run(1);
    }

    engine::Entity& spawn(const std::string& templ, engine::Vec3 at) {
        return engine::instantiate(*t.world, *t.assets.loadTemplate(templ), at, 0);
    }
    engine::Entity& hero(engine::Vec3 at, int id = 0) {
        return spawn("templates/units/heroes/Hero" + std::to_string(id) + ".json", at);
    }
    engine::Entity& dummy(engine::Vec3 at) { return spawn(testData("Dummy.json"), at); }
    // A box on the layer "Obstacle": it blocks sight, and the walkable field
    // goes round it.
    engine::Entity& rock(engine::Vec3 at, engine::Vec2 size) {
        engine::Entity& rock = t.world->createEntity("Rock");
        rock.setTag("Obstacle");
        rock.setLayer(t.assets.layers().index("Obstacle"));
        rock.setPosition(at);
        rock.addComponent<engine::BoxCollider2D>().setSize(size);
        return rock;
    }

    // Runs frames until `done` holds, at most `seconds`; true when it held.
    template <typename Pred>
    bool runUntil(Pred done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            t.run(1);
        }
        return done();
    }

    testing_support::TestWorld t;
    engine::LogCapture log;
};

inline game::HeroUnit& controller(engine::Entity& unit) { return *unit.getComponent<game::HeroUnit>(); }
inline game::Movment2D& movement(engine::Entity& unit) { return *unit.getComponent<game::Movment2D>(); }
inline game::TargetFinder& finder(engine::Entity& unit) { return *unit.getComponent<game::TargetFinder>(); }
inline game::Health& health(engine::Entity& unit) { return *unit.getComponentInChildren<game::Health>(); }
inline engine::SpriteRenderer& sprite(engine::Entity& unit) {
    return *unit.getComponentInChildren<engine::SpriteRenderer>();
}
// Counts the shots a unit fires.
struct Shots {
    explicit Shots(engine::Entity& unit)
        : link(unit.getComponent<game::Skill>()->OnAttack.subscribe([this](engine::EntityRef, engine::Vec3) { ++count; })) {}
    int count = 0;
    engine::Connection link;
};

// Counts the hits a unit takes.
struct Hits {
    explicit Hits(engine::Entity& unit)
        : link(health(unit).OnHit.subscribe([this](engine::EntityRef, float) { ++count; })) {}
    int count = 0;
    engine::Connection link;
};

}  // namespace hero_testing
