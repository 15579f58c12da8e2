#pragma once
// A world on the real assets with the combat test units and projectiles, and
// small helpers to place them and watch their events.
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "support/test_world.h"

namespace combat_testing {

inline constexpr const char* kUnit = "templates/combat/CombatUnit.json";
inline constexpr const char* kEnemy = "templates/combat/CombatEnemy.json";
inline constexpr const char* kBullet = "templates/combat/Bullet.json";

struct CombatWorld {
    explicit CombatWorld(void (*extraRegistration)(engine::Registry&) = nullptr) : t(ST_ASSETS_DIR, extraRegistration) {}

    engine::Entity& spawn(const std::string& templ, engine::Vec3 at, float rotation = 0);
    // An entity with a circle collider, a kinematic body if `body` is set.
    engine::Entity& circle(const std::string& name, std::string tag, const std::string& layer, engine::Vec3 at,
                           float radius, bool trigger, bool body = true);
    int layer(const std::string& name) { return t.assets.layers().index(name); }
    // Enough frames for at least one physics step.
    void step() { t.run(3); }
    // The controller's wiring of a unit's sensing areas to its bank.
    static void wireSensing(engine::Entity& unit);

    testing_support::TestWorld t;
    engine::World& world = *t.world;
};

// Records every raise of an event with one entity argument.
struct Heard {
    template <typename... Rest>
    explicit Heard(engine::Event<engine::EntityRef, Rest...>& event)
        : link(event.subscribe([this](engine::EntityRef e, Rest...) { entities.push_back(e); })) {}
    Heard(const Heard&) = delete;  // the subscription points at this object
    Heard& operator=(const Heard&) = delete;
    size_t count() const { return entities.size(); }
    std::vector<engine::EntityRef> entities;
    engine::Connection link;
};

}  // namespace combat_testing
