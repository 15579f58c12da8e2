// The rules checked after every frame of a battle, each broken on purpose in
// a real Level1 battle under way: the check names the rule, the entity and
// the frame, and nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "battle/battle_manager.h"
#include "battle/control_points_manager.h"
#include "objectives/sugar_manager.h"
#include "engine/core/entity.h"
#include "play/battle_invariants.h"
#include "play/battle_play.h"
#include "support/battle_world.h"
#include "support/world_probe.h"
#include "units/health.h"

using namespace engine;
using play::Rule;

namespace {

// Breaks one rule at a time in a running battle and compares what BattleInvariants reports with
// what was broken. Each entry in kFaults holds the damage to do and the rule and entity that must
// be named. The battle first runs 300 frames without a violation, so whatever the next check finds
// comes from the damage. The last test cuts a parent's link to its child instead, and restores it
// after the check.
constexpr uint64_t kIntoTheBattle = 300;  // frames: past the start countdown, units on the move

// Needs a battle under way with at least one hero, as neither the list nor the reference is
// checked.
Entity& firstHero(World& world) { return *game::BattleManager::Instance(world)->getHeroes().front().get(); }
Entity& named(World& world, const char* name) { return *world.findByName(name); }

struct Fault {
    const char* what;
    std::function<void(World&)> inject;
    Rule rule;
    // A function rather than a string, because a hero's name is known only once its battle runs.
    std::function<std::string(World&)> culprit;  // the entity the check must name
};

std::string heroName(World& world) { return firstHero(world).name(); }
auto entityNamed(const char* name) {
    // Keeps just the pointer, so name must outlive the returned function; the table passes string
    // literals.
    return [name](World&) { return std::string(name); };
}

// Each fault must trip its own rule alone. An infinite position, for example, may not also count
// as a unit off the field. Damage of -50 heals past the maximum, and the score is moved both
// through score() and by writing windMill directly.
const Fault kFaults[] = {
    {"health above the maximum",
     [](World& w) { firstHero(w).getComponentInChildren<game::Health>()->TakeDamage(-50); }, Rule::HealthAboveMaximum,
     heroName},
    {"an active unit moved off the field", [](World& w) { named(w, "Enemy101").setPosition({0, 6, 0}); },
     Rule::UnitOffField, entityNamed("Enemy101")},
    {"a NaN position", [](World& w) { named(w, "ScoreTarget").setPosition({std::nanf(""), 0, 0}); },
     Rule::PositionNotFinite, entityNamed("ScoreTarget")},
    {"an infinite position of a unit",
     [](World& w) { firstHero(w).setPosition({0, std::numeric_limits<float>::infinity(), 0}); },
     Rule::PositionNotFinite, heroName},
    {"command points above a pool that shrank",
     [](World& w) { w.findComponent<game::ControlPointsManager>()->TeamControlPointsPool = 0.5f; },
     Rule::CommandPointsOutOfPool, entityNamed("ControlPointsManager")},
    {"the score moved without a pickup", [](World& w) { w.findComponent<game::SugarManager>()->score(7); },
     Rule::ScoreWithoutPickup, entityNamed("SugarManager")},
    {"the score set by hand", [](World& w) { w.findComponent<game::SugarManager>()->windMill -= 20; },
     Rule::ScoreWithoutPickup, entityNamed("SugarManager")},
    {"a NaN score", [](World& w) { w.findComponent<game::SugarManager>()->windMill = std::nanf(""); },
     Rule::ScoreWithoutPickup, entityNamed("SugarManager")},
};

TEST(BattleInvariants, EachBrokenRuleIsNamedWithItsEntityAndFrame) {
    testing_support::BattleWorld t;
    World& world = *t.world;
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        // Every fault gets a new battle in the same world, and the checks in the loop below would
        // expose anything left over from the previous one.
        play::Battle battle(world, {.seed = 5});
        play::BattleInvariants invariants(world);
        for (uint64_t frame = 0; frame < kIntoTheBattle; ++frame) {
            battle.playFrame();
            auto broken = invariants.check();
            ASSERT_TRUE(broken.empty()) << broken.front().describe();
        }
        fault.inject(world);
        // No frame is played after the damage, so the game cannot react to it and the frame number
        // stays at 300.
        auto broken = invariants.check();
        ASSERT_FALSE(broken.empty());
        // One fault may bring several violations, as long as all name the same rule and entity.
        for (const play::Violation& v : broken) {
            EXPECT_EQ(v.rule, fault.rule) << v.describe();
            EXPECT_EQ(v.entity, fault.culprit(world)) << v.describe();
            // This is the 301st check of the battle but still frame 300: the number follows frames
            // played, not checks made.
            EXPECT_EQ(v.frame, kIntoTheBattle);
        }
    }
}

// The world's own bookkeeping is a rule too: a unit that lost the link to one
// of its parts is named as the world's fault, with the validator's words.
TEST(BattleInvariants, ABrokenLinkInTheWorldIsTheWorldsFault) {
    testing_support::BattleWorld t;
    World& world = *t.world;
    play::Battle battle(world, {.seed = 5});
    play::BattleInvariants invariants(world);
    for (uint64_t frame = 0; frame < kIntoTheBattle; ++frame) battle.playFrame();
    ASSERT_TRUE(invariants.check().empty());
    Entity& hero = firstHero(world);
    ASSERT_FALSE(hero.children().empty());
    Entity& part = *hero.children().front();
    // The hero drops the part from its children while the part still names the hero as its parent.
    WorldProbe::forgetChild(hero, part);
    auto broken = invariants.check();
    // Restored before any assertion, since a failing ASSERT returns at once and would leave the
    // world to be torn down with the link broken.
    WorldProbe::listChild(hero, part);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].rule, Rule::WorldUnsound);
    EXPECT_EQ(broken[0].entity, "world");
    EXPECT_EQ(broken[0].frame, kIntoTheBattle);
    // Matched as two pieces, so the wording between them is left open.
    EXPECT_THAT(broken[0].detail, testing::HasSubstr("names entity '" + hero.name() + "'"));
    EXPECT_THAT(broken[0].detail, testing::HasSubstr("as its parent, which does not list it"));
}

}  // namespace
