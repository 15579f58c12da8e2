/*
 * Checks a running battle against rules that must hold whatever the players do, and returns each
 * breach as a Violation. Most rules look only at the present state, but the score rule compares it
 * with a stock of the score and the untouched pickups taken at the end of the previous check. Each
 * check therefore closes by taking stock anew, and the constructor takes the first one.
 */
#include "play/battle_invariants.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/control_points_manager.h"
#include "foundation/team.h"
#include "objectives/hill.h"
#include "objectives/sugar_manager.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/navigation/nav_field.h"
#include "engine/core/world.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace play {

namespace {

// Scores are sums of whole pickup values in a float.
constexpr float kScoreSlack = 1e-3f;

bool finite(engine::Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool inside(engine::Vec2 p, const engine::NavFieldShape& field) {
    return p.x >= field.min.x && p.x <= field.max.x && p.y >= field.min.y && p.y <= field.max.y;
}

// An id outside the score table is worth 0: with three scores, ids 0 to 2 have a value, while -1
// and 3 do not.
float valueOf(const game::Hill& hill) {
    bool known = hill.sugarId >= 0 && hill.sugarId < static_cast<int>(hill.sugarScores.size());
    return known ? static_cast<float>(hill.sugarScores[static_cast<size_t>(hill.sugarId)]) : 0.0f;
}

// A pickup no unit has touched yet still has its trigger area on.
bool untouched(const game::Hill& hill) {
    const auto* area = hill.entity().getComponent<engine::CircleCollider2D>();
    return area && area->enabled() && area->isTrigger();
}

// What a pickup that was untouched at the last check did to the score since.
float scoredBy(const engine::EntityRef& pickup, float value) {
    // The reference gives null once the entity is gone, which is how a pickup taken by an enemy is
    // recognised.
    const engine::Entity* e = pickup.get();
    if (!e) return -value;  // an enemy took it: it vanishes at once
    const auto* area = e->getComponent<engine::CircleCollider2D>();
    return area && !area->enabled() ? value : 0.0f;  // a hero took it: it flies off without its area
}

}  // namespace

std::string_view ruleName(Rule rule) {
    switch (rule) {
        case Rule::HealthAboveMaximum: return "health above its maximum";
        case Rule::UnitOffField: return "active unit off the field";
        case Rule::CommandPointsOutOfPool: return "command points outside 0 to the pool";
        case Rule::PositionNotFinite: return "position not finite";
        case Rule::ScoreWithoutPickup: return "score changed without a pickup";
        case Rule::WorldUnsound: return "the world's bookkeeping broken";
    }
    return "?";
}

std::string Violation::describe() const {
    return fmt::format("frame {}, {}: {} ({})", frame, entity, ruleName(rule), detail);
}

// An interval below 1 is raised to 1, which validates at every check. The current frame count
// becomes the zero from which violations are numbered.
BattleInvariants::BattleInvariants(engine::World& world, int validateEvery)
    : world_(world), validateEvery_(std::max(validateEvery, 1)), loadedAtFrame_(world.clock().frameCount()) {
    takeStock();
}

std::vector<Violation> BattleInvariants::check() {
    std::vector<Violation> found;
    checkUnits(found);
    checkCommandPoints(found);
    checkPositions(found);
    checkScore(found);
    checkWorld(found);
    // Must come after checkScore, which still needs the previous stock; taken earlier, the score
    // would be compared with itself.
    takeStock();
    return found;
}

void BattleInvariants::add(std::vector<Violation>& found, const std::string& entity, Rule rule,
                           std::string detail) const {
    found.push_back({world_.clock().frameCount() - loadedAtFrame_, entity, rule, std::move(detail)});
}

void BattleInvariants::checkUnits(std::vector<Violation>& found) const {
    const engine::NavField* field = world_.findComponent<engine::NavField>();
    for (const game::HeroUnit* unit : world_.findComponents<game::HeroUnit>()) {
        const engine::Entity& e = unit->entity();
        // Health may sit on a child of the unit; a unit without any is skipped.
        if (const auto* health = e.getComponentInChildren<game::Health>();
            health && !(health->GetCurrentHealth() <= health->GetMaxHealth()))  // NaN too
            add(found, e.name(), Rule::HealthAboveMaximum,
                fmt::format("{} > {}", health->GetCurrentHealth(), health->GetMaxHealth()));
        engine::Vec3 at = e.position();
        // The field's edges count as inside. A position that is not finite is left to
        // checkPositions, so one fault is not reported under two rules.
        if (field && finite(at) && !inside(at.xy(), field->shape()))
            add(found, e.name(), Rule::UnitOffField, fmt::format("at ({}, {})", at.x, at.y));
    }
}

void BattleInvariants::checkCommandPoints(std::vector<Violation>& found) const {
    const auto* points = world_.findComponent<game::ControlPointsManager>();
    if (!points) return;
    for (game::Team team : {game::Team::HeroUnit, game::Team::EnemyUnit}) {
        float balance = points->GetTeamBalance(static_cast<int>(team));
        // Written as a negated range so that a NaN balance, for which both comparisons are false,
        // is reported too.
        if (!(balance >= 0 && balance <= points->TeamControlPointsPool))
            add(found, points->entity().name(), Rule::CommandPointsOutOfPool,
                fmt::format("team {} holds {} of {}", static_cast<int>(team), balance, points->TeamControlPointsPool));
    }
}

void BattleInvariants::checkPositions(std::vector<Violation>& found) const {
    for (const engine::Entity* e : world_.allEntities()) {
        engine::Vec3 at = e->position();
        // Children of a broken entity inherit its position: name only the first.
        bool inherited = e->parent() && !finite(e->parent()->position());
        if (!finite(at) && !inherited)
            add(found, e->name(), Rule::PositionNotFinite, fmt::format("({}, {}, {})", at.x, at.y, at.z));
    }
}

// Adds up what became of the pickups in stock and expects the score to have moved by the same
// amount. If a hero took one worth 3 and an enemy one worth 2, the sum is 1: a score going from 10
// to 11 passes, one going to 12 is reported.
void BattleInvariants::checkScore(std::vector<Violation>& found) {
    const auto* manager = world_.findComponent<game::SugarManager>();
    if (!manager) return;
    float byPickups = 0;
    for (const Pickup& p : untaken_) byPickups += scoredBy(p.entity, p.value);
    float moved = manager->windMill - score_;
    if (!(std::abs(moved - byPickups) <= kScoreSlack))  // NaN too
        add(found, manager->entity().name(), Rule::ScoreWithoutPickup,
            fmt::format("moved by {}, the pickups taken account for {}", moved, byPickups));
}

void BattleInvariants::checkWorld(std::vector<Violation>& found) {
    // Counts down the checks to skip between validations. With an interval of 3 the counter
    // restarts at 2, so two checks return here and the third validates.
    if (untilValidate_-- > 0) return;
    untilValidate_ = validateEvery_ - 1;
    if (std::string fault = world_.validate(); !fault.empty()) add(found, "world", Rule::WorldUnsound, fault);
}

void BattleInvariants::takeStock() {
    const auto* manager = world_.findComponent<game::SugarManager>();
    score_ = manager ? manager->windMill : 0;
    untaken_.clear();
    // Keeps a reference and the value, not the Hill itself, since the pickup may be destroyed
    // before the next check and its value could no longer be read. One already touched is left
    // out, so it is not counted again.
    for (const game::Hill* hill : world_.findComponents<game::Hill>())
        if (untouched(*hill)) untaken_.push_back({hill->entity().ref(), valueOf(*hill)});
}

}  // namespace play
