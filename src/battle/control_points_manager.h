#pragma once
// The command points of a battle: one pool per fighting team, refilled by
// game time. Every go-to and attack order reaches a unit through here, paid
// with the unit's command cost from its team's pool. A player order that
// cannot be paid shows the `noControlPoints` marker; an AI order fails
// silently. One per battle scene, on the entity "ControlPointsManager".
#include <array>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class HeroUnit;

class ControlPointsManager : public engine::Component {
public:
    // Each team's starting balance and the ceiling of the refill, points.
    float TeamControlPointsPool = 10;
    // Placed and activated where a player order failed for lack of points;
    // hiding it again is the marker's own business.
    engine::EntityRef noControlPoints;
    // Raised with the marker's place each time a player order is refused for
    // lack of points, so that the HUD's meter can answer at the same moment.
    engine::Event<engine::Vec2> OnPlayerOrderUnpaid;
    static const engine::FieldTable<ControlPointsManager> fields;

    void onCreate() override;
    // Refill: one point per second of game time, up to the pool size.
    void onFrame() override;

    // The balance of team 0 (heroes) or 1 (enemies); 0 for any other number.
    float GetTeamBalance(int teamNum) const;
    // True when the order was paid and given.
    bool CommandGoTo(HeroUnit& hero, engine::Vec2 pos, bool isAICommand);
    // Refused, unpaid, for a target that is inactive or gone (an enemy that
    // died while the click waited): attacking it would end at once.
    bool CommandSetTargetToAttack(HeroUnit& hero, engine::EntityRef target, bool isAICommand);

private:
    // The balance that pays for `hero`'s orders; null, with an error line,
    // for a unit outside the two fighting teams.
    float* balanceOf(const HeroUnit& hero);
    // Takes the hero's cost from `balance` if it covers it.
    static bool pay(float& balance, float cost);
    void ShowNoCtrlPointsMessage(engine::Vec2 pos);

    // Indexed by the Team value: 0 heroes, 1 enemies.
    std::array<float, 2> _teamsCurrentControlPoints{};
};

}  // namespace game
