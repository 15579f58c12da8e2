#pragma once
// What must hold after every frame of a battle, whatever the players do:
// - every active unit's health is at most its maximum;
// - every active unit stands on the field, the rectangle of the scene's
//   NavField (dead units wait parked off it, inactive);
// - each team's command points lie between 0 and the pool size;
// - no entity has a NaN or infinite position;
// - the shared score moves only by the pickups taken in that frame: a pickup
//   that vanished was taken by an enemy (its value off the score), one whose
//   area was switched off is flying away after a hero took it (its value on);
// - the world's own bookkeeping is sound (engine::World::validate), checked
//   every `validateEvery` checks (1, every one, unless a long run asks less).
//
//   play::BattleInvariants invariants(world);   // right after the load
//   while (!battle.over()) { battle.playFrame(); for (auto& v : invariants.check()) ...; }
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/entity_ref.h"

namespace engine {
class World;
}

namespace play {

enum class Rule {
    HealthAboveMaximum,
    UnitOffField,
    CommandPointsOutOfPool,
    PositionNotFinite,
    ScoreWithoutPickup,
    WorldUnsound
};
std::string_view ruleName(Rule rule);

struct Violation {
    uint64_t frame = 0;  // of the battle: the first frame after the load is 1
    std::string entity;
    Rule rule = Rule::HealthAboveMaximum;
    std::string detail;  // the values seen
    // "frame 812, Enemy101: health above its maximum (7 > 5)"
    std::string describe() const;
};

class BattleInvariants {
public:
    // Takes the score and the pickups of the loaded battle as they stand.
    explicit BattleInvariants(engine::World& world, int validateEvery = 1);

    // Every rule broken now; call after each frame.
    std::vector<Violation> check();

private:
    struct Pickup {
        engine::EntityRef entity;
        float value = 0;
    };

    void checkUnits(std::vector<Violation>& found) const;
    void checkCommandPoints(std::vector<Violation>& found) const;
    void checkPositions(std::vector<Violation>& found) const;
    void checkScore(std::vector<Violation>& found);
    void checkWorld(std::vector<Violation>& found);
    void takeStock();
    void add(std::vector<Violation>& found, const std::string& entity, Rule rule, std::string detail) const;

    engine::World& world_;
    int validateEvery_;
    int untilValidate_ = 0;  // checks before the next validation
    uint64_t loadedAtFrame_;
    float score_ = 0;
    std::vector<Pickup> untaken_;  // when the last check ended
};

}  // namespace play
