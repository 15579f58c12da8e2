// The order markers of the battle HUD on a small scene (tests/data/hud/HudField.json)
// with real units, paid orders from the command points and the markers of
// assets/templates/hud/. The test gives orders the way the battle manager does:
// pay first, then mark.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "battle/control_points_manager.h"
#include "battle/interaction_manager.h"
#include "engine/render/camera.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/data/scene_manager.h"
#include "engine/render/sprite_renderer.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

using namespace engine;
using game::ControlPointsManager;
using game::HeroUnit;
using game::InteractionManager;
using testing_support::TestWorld;

namespace {

// Gives paid orders through the command points and then calls the marker manager by hand, checking
// after each step which markers are switched on and where they stand. The two managers are driven
// separately: a paid order moves a unit, while showing the select, walk or attack marker takes its
// own call. Only the refusal marker comes up from the order itself. Select and attack markers
// become children of their unit, so they move and disappear with it, while the walk marker stays
// at a point. Tests mix checks made at once with checks after game time, because some markers hide
// on a timer.
const std::string kScene = ST_TEST_DATA "/hud/HudField.json";
// The offsets of assets/templates/hud/InteractionManager.json.
const Vec3 kSelectOffset{0, 0, 0.1f}, kWalkOffset{0, 0, 0.1f}, kAttackOffset{0, 0, -0.1f};

// The tolerance is far below the 0.1 marker offsets, so a marker placed without its offset fails
// on z.
void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// GoogleTest builds a new fixture for each test, so points spent or units killed in one test do
// not reach the next. The world reference is taken from t, so t has to stay declared before it.
struct InteractionTest : ::testing::Test {
    TestWorld t;
    World& world = *t.world;
    InteractionManager* markers = nullptr;
    ControlPointsManager* pool = nullptr;
    Entity* hero1 = nullptr;
    Entity* hero2 = nullptr;
    Entity* enemy = nullptr;

    // The scene must be loaded before the lookups, and it must hold objects with exactly these
    // names. The pointers are borrowed from the world, not owned.
    InteractionTest() {
        world.scenes().loadNow(kScene);
        t.run(1);
        markers = world.findByName("InteractionManager")->getComponent<InteractionManager>();
        pool = world.findByName("ControlPointsManager")->getComponent<ControlPointsManager>();
        hero1 = world.findByName("Hero1");
        hero2 = world.findByName("Hero2");
        enemy = world.findByName("Enemy1");
    }

    // Markers start hidden, out of reach of findByName.
    Entity& marker(const char* name) const {
        // The first entity with the name wins. A missing one throws, so the test fails with the
        // name in the message and callers need no null check.
        for (Entity* e : world.allEntities())
            if (e->name() == name) return *e;
        throw std::runtime_error(fmt::format("no {} in the scene", name));
    }
    static HeroUnit& unit(Entity& e) { return *e.getComponent<HeroUnit>(); }
    // The tests look at the outcome without running a frame, so a death has to take effect inside
    // this call.
    static void kill(Entity& e) { e.getComponentInChildren<game::Health>()->TakeDamage(1000); }
    // What the respawn does, by hand.
    static void bringBack(Entity& e) {
        // Health is refilled before the entity is switched on, so nothing that reacts to the
        // activation finds the unit with the health it died with.
        e.getComponentInChildren<game::Health>()->ResetHealth();
        e.setActive(true);
    }
};

}  // namespace

TEST_F(InteractionTest, TheSelectMarkerFollowsItsHeroAndADeadHeroLeavesItWhereItWas) {
    Entity& select = marker("SelectArrow");
    markers->SelectUnitInteraction(hero1->ref());
    EXPECT_TRUE(select.activeInHierarchy());
    expectNear(select.position(), hero1->position() + kSelectOffset, "on the hero");

    // The last argument is false for orders to heroes and true for orders to the enemy throughout
    // these tests.
    ASSERT_TRUE(pool->CommandGoTo(unit(*hero1), {-1, 0}, false));
    t.runSeconds(2);
    // Guards the next check: if the hero had stood still, a marker that never follows would pass
    // too.
    ASSERT_LT(hero1->position().y, 1) << "the hero walked";
    expectNear(select.position(), hero1->position() + kSelectOffset, "followed the hero");

    kill(*hero2);
    markers->SelectUnitInteraction(hero2->ref());
    EXPECT_EQ(select.parent(), hero1) << "selecting a dead hero moves nothing";
    expectNear(select.position(), hero1->position() + kSelectOffset, "still on the first hero");

    kill(*hero1);
    // The marker is hidden through its inactive parent, which is why reviving the hero brings it
    // back without a new select call.
    EXPECT_FALSE(select.activeInHierarchy()) << "gone with the dead hero";
    bringBack(*hero1);
    EXPECT_TRUE(select.activeInHierarchy()) << "back with it";
}

TEST_F(InteractionTest, TheWalkMarkerStaysWhereTheOrderSentTheHero) {
    Entity& walk = marker("WalkArrow");
    const Vec3 destination{1, -1, 0};
    ASSERT_TRUE(pool->CommandGoTo(unit(*hero1), destination.xy(), false));
    markers->WalkInteraction(destination);
    EXPECT_TRUE(walk.activeInHierarchy());
    expectNear(walk.position(), destination + kWalkOffset, "at the destination");

    // Looks at 0.5 s and again at 4.5 s in total. By the second look the marker's 1.5 s are over,
    // so only its position is checked, not whether it is shown.
    for (double seconds : {0.5, 4.0}) {
        t.runSeconds(seconds);
        expectNear(walk.position(), destination + kWalkOffset, "does not follow the hero");
    }
    EXPECT_NEAR(hero1->position().x, destination.x, 0.3f) << "the hero arrived";
    EXPECT_NEAR(hero1->position().y, destination.y, 0.3f);

    const Vec3 next{-2, 1, 0};
    markers->WalkInteraction(next);
    expectNear(walk.position(), next + kWalkOffset, "one marker, moved to the next order");
}

TEST_F(InteractionTest, TheAttackMarkerRidesOnTheEnemyAndVanishesWithIt) {
    Entity& attack = marker("AttackArrow");
    ASSERT_TRUE(pool->CommandSetTargetToAttack(unit(*hero1), enemy->ref(), false));
    markers->AttackUnitInteraction(enemy->ref());
    EXPECT_TRUE(attack.activeInHierarchy());
    expectNear(attack.position(), enemy->position() + kAttackOffset, "over the enemy");

    ASSERT_TRUE(pool->CommandGoTo(unit(*enemy), {2, -2}, true));
    // One second is enough to see the enemy move but short of the attack marker's two, so the
    // disappearance below comes from the death and not from age.
    t.runSeconds(1);
    ASSERT_GT(enemy->position().x, 0.5f) << "the enemy walked";
    expectNear(attack.position(), enemy->position() + kAttackOffset, "followed the enemy");

    kill(*enemy);
    EXPECT_FALSE(attack.activeInHierarchy()) << "vanished with the dead enemy";
    t.run(5);
    EXPECT_FALSE(attack.activeInHierarchy());

    ASSERT_TRUE(pool->CommandSetTargetToAttack(unit(*enemy), hero2->ref(), true));
    markers->AttackUnitInteraction(hero2->ref());
    // This also needs an active parent: switching the marker on under the dead enemy would not be
    // enough.
    EXPECT_TRUE(attack.activeInHierarchy()) << "the next attack order takes it over";
    EXPECT_EQ(attack.parent(), hero2);
}

// The walk and attack markers of assets/templates/hud/ leave the field by
// themselves once their order is old; a new order shows its marker for the
// whole time again, also when the marker was still up. The select marker stays.
TEST_F(InteractionTest, TheWalkAndAttackMarkersHideThemselvesEachOrderCountingAfresh) {
    struct Row {
        const char* marker;
        double shownFor;  // seconds of game time, as the template says
        std::function<void()> order;
    };
    const Row rows[] = {{"WalkArrow", 1.5, [&] { markers->WalkInteraction({1, -1, 0}); }},
                        {"AttackArrow", 2, [&] { markers->AttackUnitInteraction(enemy->ref()); }}};
    // Selected before the loop, so this marker has been up through both rows, 2.9 s and 3.9 s,
    // when it is checked at the end.
    markers->SelectUnitInteraction(hero1->ref());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.marker);
        Entity& shown = marker(row.marker);
        row.order();
        t.runSeconds(row.shownFor - 0.3);
        // Must hold before the second order, or the case of an order given while the marker is
        // still up would not be tested.
        ASSERT_TRUE(shown.activeSelf()) << "up while its order is fresh";
        row.order();
        // For the walk marker this is 1.2 s after the second order but 2.4 s after the first, so
        // it is still up only if the 1.5 s started again. The next 0.5 s bring it to 1.7 s, past
        // the limit.
        t.runSeconds(row.shownFor - 0.3);
        EXPECT_TRUE(shown.activeSelf()) << "the second order counts from itself";
        t.runSeconds(0.5);
        EXPECT_FALSE(shown.activeSelf()) << "gone once the order is old";
    }
    EXPECT_TRUE(marker("SelectArrow").activeSelf()) << "the select marker stays on the selected hero";
}

TEST_F(InteractionTest, EachStopHidesItsOwnMarker) {
    struct Row {
        const char* marker;
        std::function<void()> stop;
    };
    const Row rows[] = {{"SelectArrow", [&] { markers->StopSelectUnitInteraction(); }},
                        {"WalkArrow", [&] { markers->StopWalkInteraction(); }},
                        {"AttackArrow", [&] { markers->StopAttackUnitInteraction(); }}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.marker);
        // All three are shown again in each pass, since the pass before hid one. No game time runs
        // here, so no timer can hide a marker.
        markers->SelectUnitInteraction(hero1->ref());
        markers->WalkInteraction({0, 0, 0});
        markers->AttackUnitInteraction(enemy->ref());
        row.stop();
        // The names are compared as pointers, which works because both sides come from the same
        // table.
        for (const Row& other : rows)
            EXPECT_EQ(marker(other.marker).activeSelf(), other.marker != row.marker) << other.marker;
    }
}

TEST_F(InteractionTest, MissingMarkersAreReportedAndNothingElseHappens) {
    // Added in code rather than loaded from the scene, so its marker references are unset.
    InteractionManager& bare = world.createEntity("Bare").addComponent<InteractionManager>();
    LogCapture log;
    bare.SelectUnitInteraction(hero1->ref());
    bare.WalkInteraction({0, 0, 0});
    bare.AttackUnitInteraction({});
    bare.StopWalkInteraction();
    // Four calls, four errors. The walk marker accounts for two of them, one from showing and one
    // from stopping.
    EXPECT_EQ(log.errorCount(), 4u) << log.joined();
    EXPECT_EQ(log.count(LogLevel::Error, "InteractionManager: no _walkArrow marker"), 2u) << log.joined();
}

// The marker the command points show for a refused player order.
TEST_F(InteractionTest, ARefusedPlayerOrderShowsTheNoPointsMarkerAndNoOrderMarker) {
    Entity& noPoints = marker("NoPointsMarker");
    // These two orders use up the points, so the third is refused. No game time passes between
    // them.
    ASSERT_TRUE(pool->CommandGoTo(unit(*hero1), {1, 0}, false));
    ASSERT_TRUE(pool->CommandGoTo(unit(*hero1), {1, -1}, false));
    // Shows that the marker comes up through the refusal and was not already there.
    ASSERT_FALSE(noPoints.activeSelf());

    EXPECT_FALSE(pool->CommandGoTo(unit(*hero1), {-1.5f, 1}, false));
    EXPECT_TRUE(noPoints.activeInHierarchy());
    expectNear(noPoints.position(), {-1.5f, 1, 0}, "at the tapped point");
    EXPECT_FALSE(marker("WalkArrow").activeSelf());

    // A second refusal moves the same marker. It goes 0.3 above the enemy with z at 0, not at the
    // enemy's own depth.
    EXPECT_FALSE(pool->CommandSetTargetToAttack(unit(*hero1), enemy->ref(), false));
    Vec3 target = enemy->position();
    expectNear(noPoints.position(), {target.x, target.y + 0.3f, 0}, "just above the enemy");
    EXPECT_FALSE(marker("AttackArrow").activeSelf());

    // Both refusals happened at the same game time, so 1.1 s is just past the marker's one second
    // for either.
    t.runSeconds(1.1);
    EXPECT_FALSE(noPoints.activeSelf()) << "the marker hides itself a second after it showed";
}

TEST_F(InteractionTest, EveryMarkerIsDrawnWhereItStands) {
    Presentation& presentation = Presentation::of(world);
    presentation.openOffscreen();
    markers->SelectUnitInteraction(hero2->ref());
    markers->WalkInteraction({1, -1, 0});
    markers->AttackUnitInteraction(enemy->ref());
    // Two paid orders and a refused one, needed only to bring up the no-points marker. The walk
    // marker stays at its own point, as these orders do not touch it.
    ASSERT_TRUE(pool->CommandGoTo(unit(*hero1), {1, 0}, false));
    ASSERT_TRUE(pool->CommandGoTo(unit(*hero1), {1, 0.5f}, false));
    ASSERT_FALSE(pool->CommandGoTo(unit(*hero1), {-1.5f, 1}, false));
    // The test runs no frame of its own after placing the markers, so the unit positions read
    // below match the picture.
    Image shot = presentation.capture();
    ASSERT_FALSE(shot.empty());

    struct Row {
        const char* what;
        Vec3 at;
        Rgba8 tint;  // roughly, the marker's colour
    };
    // Points on each marker's picture away from its transparent middle.
    const Row rows[] = {{"walk: the pin's head, above its tip on the destination", {1, -0.6f, 0}, {70, 147, 239, 255}},
                        {"attack: the reticle's left, over the enemy",
                         enemy->position() + kAttackOffset + Vec3{-0.336f, -0.045f, 0}, {226, 57, 70, 255}},
                        {"no points: the warning badge", {-1.61f, 1, 0}, {255, 160, 72, 255}},
                        // beside the hero's body, on the ring under it
                        {"select", hero2->position() + Vec3{-0.3875f, 0, 0}, {87, 155, 238, 255}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Turns the world point into a pixel of the picture, so the table can be written in scene
        // units.
        Vec2 p = Camera::main()->worldToScreen(row.at);
        Rgba8 seen = shot.at(static_cast<int>(p.x), static_cast<int>(p.y));
        // The bytes are widened to int before subtracting, so 70 - 239 gives -169 and counts as
        // different. A channel may be off by up to 110, which leaves room for blending but still
        // tells the marker from another colour.
        auto differs = [](uint8_t a, uint8_t b) { return std::abs(a - b) > 110; };
        EXPECT_FALSE(differs(seen.r, row.tint.r) || differs(seen.g, row.tint.g) || differs(seen.b, row.tint.b))
            << fmt::format("seen {} {} {}", seen.r, seen.g, seen.b);
    }
}
