// Trigger and collision reports from the real Box2D world.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics_test_support.h"
#include "engine/data/assets.h"
#include "engine/data/layers.h"
#include "engine/physics/rigidbody.h"

using namespace engine;
using testing_support::Probe;
using testing_support::steps;
using testing_support::TestWorld;

namespace {

// A trigger area of radius 1 at the origin with no body of its own (a
// pickup's area), and a unit with a kinematic body outside it.
struct TriggerScene {
    // The unit starts clear of the area: centres 3 apart against radii of 1 + 0.2. The pointers
    // kept here refer to objects made through the world, so a test that destroys one must not use
    // its pointer afterwards.
    TriggerScene() {
        Entity& e = world.createEntity("Area");
        areaCollider = &e.addComponent<CircleCollider2D>();
        areaCollider->setRadius(1);
        areaCollider->setTrigger(true);
        area = &e.addComponent<Probe>();
        unitEntity = &unit("Unit", {-3, 0});
        unitProbe = unitEntity->getComponent<Probe>();
    }

    // The active flag is set before any component is added, so a unit asked for as inactive has no
    // active collider in the meantime. The Probe added here is what the constructor looks up for
    // unitProbe.
    Entity& unit(const std::string& name, Vec2 at, bool active = true) {
        Entity& e = world.createEntity(name);
        e.setActive(active);
        e.setPosition({at.x, at.y, 0});
        e.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
        e.addComponent<CircleCollider2D>().setRadius(0.2f);
        e.addComponent<Probe>();
        return e;
    }

    // Jumps to the area's centre without travelling. The first step brings the enter and the
    // second leaves time for a stay, so tests clear the notes afterwards.
    void moveInside() {
        unitEntity->setPosition({0, 0, 0});
        steps(t, 2);
    }

    // Declared first because world is bound from it, and the constructor's calls to unit() need
    // both.
    TestWorld t;
    World& world = *t.world;
    CircleCollider2D* areaCollider = nullptr;
    Probe* area = nullptr;
    Entity* unitEntity = nullptr;
    Probe* unitProbe = nullptr;
};

// Gives TEST_F a fresh scene per test, while table tests can build a plain TriggerScene for each
// case.
struct TriggerFixture : ::testing::Test, TriggerScene {};

}  // namespace

TEST_F(TriggerFixture, AUnitPassingThroughEntersStaysEveryStepAndLeavesOnce) {
    // A tenth of a unit per step: the overlap ends at x = 1.2 after about 42 of the 60 steps,
    // leaving room to catch a late or repeated leave.
    unitEntity->getComponent<Rigidbody2D>()->setVelocity({5, 0});
    steps(t, 60);  // from x = -3 to x = 3
    // Stops the test here when nothing was heard, since front() and back() need a non-empty list.
    ASSERT_FALSE(area->heard.empty());
    EXPECT_EQ(area->heard.front(), "enter:Unit");
    EXPECT_EQ(area->heard.back(), "leave:Unit");
    EXPECT_EQ(area->count("enter:Unit"), 1);
    EXPECT_EQ(area->count("leave:Unit"), 1);
    // Inside for 2.4 units at 5 per second: about 24 steps, each with a stay.
    EXPECT_NEAR(area->count("stay:Unit"), 24, 2);
    EXPECT_TRUE(unitProbe->heard.empty()) << "the solid side hears nothing of a trigger area";
}

TEST_F(TriggerFixture, ColliderThatGoesAwayLeavesTheAreaAtOnceAndOnlyOnce) {
    struct Case {
        const char* name;
        std::function<void(Entity&)> goAway;
    };
    const Case cases[] = {
        {"collider disabled", [](Entity& e) { e.getComponent<CircleCollider2D>()->setEnabled(false); }},
        {"entity deactivated", [](Entity& e) { e.setActive(false); }},
        {"entity destroyed", [](Entity& e) { e.world().destroy(e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one scene, so each unit bears its case's name and its reports can be
        // told from those of earlier units.
        Entity& u = unit(c.name, {0, 0});
        steps(t, 2);
        ASSERT_TRUE(area->has(std::string("enter:") + c.name));
        area->heard.clear();
        c.goAway(u);
        steps(t, 3);
        // A destroyed entity is still there, and inside, until the end of its frame.
        std::string leave = std::string("leave:") + c.name;
        // The count, not the whole list, is compared because a unit being destroyed may still get
        // a stay before its leave.
        EXPECT_EQ(area->count(leave), 1);
        EXPECT_EQ(area->heard.back(), leave) << "nothing after it";
    }
}

TEST_F(TriggerFixture, LeaveReportArrivesAsTheColliderGoesAway) {
    moveInside();
    area->heard.clear();
    // No step runs between this call and the check, so the leave has to be delivered from within
    // setActive itself.
    unitEntity->setActive(false);
    EXPECT_EQ(area->heard, std::vector<std::string>{"leave:Unit"}) << "reported at once, not at the next step";
    steps(t, 3);
    EXPECT_EQ(area->heard, std::vector<std::string>{"leave:Unit"});
}

TEST(Trigger, ColliderThatAppearsInsideEntersAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(TriggerScene&)> appear;
    };
    // The first two cases add a second entity named "Unit" while the scene's own stays outside at
    // x = -3, so the expected line is the same for all cases.
    const Case cases[] = {
        {"created inside", [](TriggerScene& f) { f.unit("Unit", {0.5f, 0}); }},
        {"activated inside", [](TriggerScene& f) { f.unit("Unit", {0.5f, 0}, false).setActive(true); }},
        {"respawned inside",
         [](TriggerScene& f) {
             // Off, moved and on again with no step in between: the area meets the unit in its new
             // place at the next step.
             f.unitEntity->setActive(false);
             f.unitEntity->setPosition({0.5f, 0, 0});
             f.unitEntity->setActive(true);
         }},
        {"placed inside by code", [](TriggerScene& f) { f.unitEntity->setPosition({0.5f, 0, 0}); }},
        {"collider enabled inside",
         [](TriggerScene& f) {
             auto* c = f.unitEntity->getComponent<CircleCollider2D>();
             c->setEnabled(false);
             f.unitEntity->setPosition({0.5f, 0, 0});
             c->setEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerScene f;
        // Lets the world step once with the unit outside, so that the later enter is due to the
        // change and not to the first step.
        steps(f.t, 1);
        c.appear(f);
        steps(f.t, 1);
        // Exact equality also shows that the step that brings the enter brings no stay with it.
        EXPECT_EQ(f.area->heard, std::vector<std::string>{"enter:Unit"});
    }
}

TEST_F(TriggerFixture, ChangesToAnAreaTakeEffectAtTheNextStep) {
    // Just outside: 1.5 from the centre against 1 + 0.2. Radius 2 raises the reach to 2.2 and
    // takes the unit in; the offset then puts the centres 4.5 apart and lets it out.
    unitEntity->setPosition({1.5f, 0, 0});
    steps(t, 1);
    areaCollider->setRadius(2);
    EXPECT_TRUE(area->heard.empty());
    steps(t, 1);
    EXPECT_EQ(area->heard, std::vector<std::string>{"enter:Unit"});
    areaCollider->setOffset({-3, 0});
    steps(t, 1);
    EXPECT_EQ(area->heard.back(), "leave:Unit");
}

TEST_F(TriggerFixture, TriggerTurnedSolidReportsNoFurtherEntries) {
    moveInside();
    ASSERT_TRUE(area->has("enter:Unit"));
    areaCollider->setTrigger(false);
    // The switch takes effect in this step and may itself report on the unit already inside, so
    // the notes are cleared only after it.
    steps(t, 1);
    area->heard.clear();
    Entity& late = unit("Late", {-3, 0});
    late.getComponent<Rigidbody2D>()->setVelocity({5, 0});
    steps(t, 60);
    EXPECT_FALSE(area->has("enter:Late"));
    // Unit still sits at the centre, so stays would go on here if the area still acted as a
    // trigger.
    EXPECT_FALSE(area->has("stay:Unit"));
    EXPECT_TRUE(area->has("collide:Late")) << "a solid area meets what runs into it";
    EXPECT_TRUE(late.getComponent<Probe>()->has("collide:Area"));
}

TEST_F(TriggerFixture, SolidContactReportsCollisionEnterToBothSidesOnce) {
    Entity& wall = world.createEntity("Wall");
    wall.setPosition({3, 0, 0});
    wall.addComponent<BoxCollider2D>().setSize({0.5f, 4});
    Probe& wallProbe = wall.addComponent<Probe>();
    Entity& ball = unit("Ball", {1.5f, 2});
    auto* body = ball.getComponent<Rigidbody2D>();
    // unit() makes kinematic bodies; this one has to be dynamic for the wall to stop it. The
    // wall's near face is at x = 2.75, 3 less half its width, which is the bound checked at the
    // end.
    body->setBodyType(BodyType::Dynamic);
    body->setVelocity({4, 0});
    steps(t, 60);
    EXPECT_EQ(wallProbe.count("collide:Ball"), 1);
    EXPECT_EQ(ball.getComponent<Probe>()->count("collide:Wall"), 1);
    EXPECT_LT(ball.position().x, 3 - 0.25f) << "a dynamic body stops at the wall";
}

// Layers past the sixteenth, where Box2D's own filter bits end.
TEST(PhysicsLayers, OnlyLayersThatMeetReportAndALayerChangeTakesEffect) {
    TestWorld t(ST_TEST_DATA "/physics");
    World& world = *t.world;
    const Layers& layers = world.assets().layers();
    // Guards the point of the test: with a lower index the layer would fit in Box2D's own bits and
    // nothing beyond them would be tried.
    ASSERT_GE(layers.index("EnemiesOnlyArea"), 16);
    Entity& zone = world.createEntity("Zone");
    zone.setLayer(layers.index("EnemiesOnlyArea"));
    zone.addComponent<CircleCollider2D>().setTrigger(true);
    Probe& heard = zone.addComponent<Probe>();
    Entity& hero = world.createEntity("Hero");
    hero.setLayer(layers.index("HeroUnit"));
    hero.addComponent<Rigidbody2D>();
    hero.addComponent<CircleCollider2D>().setRadius(0.2f);
    steps(t, 3);
    EXPECT_TRUE(heard.heard.empty()) << "a hero does not meet an area for enemies";
    // Both entities stay at the origin, so the layer is the one thing that changes before the
    // enter.
    hero.setLayer(layers.index("EnemyUnit"));
    steps(t, 1);
    EXPECT_EQ(heard.heard, std::vector<std::string>{"enter:Hero"});
}

// A leave handler that makes another collider go away: that collider's own
// leaves go out at once, and the first collider's remaining leaves still follow.
TEST_F(TriggerFixture, LeaveHandlerThatRemovesAnotherColliderLosesNoLeaves) {
    struct DisableOnLeave : Component, PhysicsListener {
        Collider* target = nullptr;
        void onTriggerLeave(Collider&) override {
            // Disabling the target sends its own leave to this same handler while the first call
            // is still running; the check keeps that inner call from disabling it again.
            if (target->enabled()) target->setEnabled(false);
        }
    };
    Entity& second = world.createEntity("Second");
    second.addComponent<CircleCollider2D>().setRadius(1);
    second.getComponent<CircleCollider2D>()->setTrigger(true);
    Probe& secondArea = second.addComponent<Probe>();
    Entity& other = unit("Other", {0, 0});
    area->entity().addComponent<DisableOnLeave>().target = other.getComponent<CircleCollider2D>();
    moveInside();
    area->heard.clear();
    secondArea.heard.clear();

    // Sets off the whole chain with no step after it: Unit's leave reaches the handler, which
    // disables Other, whose leaves go to both areas in the middle of Unit's. Each area must end
    // with exactly two lines, whichever area is told first.
    unitEntity->getComponent<CircleCollider2D>()->setEnabled(false);
    for (Probe* p : {area, &secondArea}) {
        EXPECT_EQ(p->count("leave:Unit"), 1);
        EXPECT_EQ(p->count("leave:Other"), 1);
        EXPECT_EQ(p->heard.size(), 2u);
    }
}

namespace {
// Registered classes, as every component of a scene file is: one that hears
// only enters and leaves, and one with a stay hook.
struct EnterLeaveNotes : Component, PhysicsListener {
    std::vector<std::string> heard;
    void onTriggerEnter(Collider& other) override { heard.push_back("enter:" + other.entity().name()); }
    void onTriggerLeave(Collider& other) override { heard.push_back("leave:" + other.entity().name()); }
};
// Takes the stay hook without PhysicsListener, so it hears stays but has no enter or leave hook.
struct StayCount : Component, TriggerStayListener {
    int stays = 0;
    void onTriggerStay(Collider&) override { ++stays; }
};
// Handed to TestWorld, so that both classes are known to the registry of the world under test.
void registerNotes(Registry& registry) {
    registry.component<EnterLeaveNotes>("EnterLeaveNotes");
    registry.component<StayCount>("StayCount");
}
}  // namespace

// Stays go only where a class has a stay hook; enters and leaves are not
// touched by that, and a stay hook that comes later hears from the next step.
TEST(TriggerStays, GoOnlyToAStayHookAndOneAddedLaterHearsAtOnce) {
    TestWorld t(ST_ASSETS_DIR, registerNotes);
    World& world = *t.world;
    Entity& area = world.createEntity("Area");
    auto& areaCollider = area.addComponent<CircleCollider2D>();
    areaCollider.setRadius(1);
    areaCollider.setTrigger(true);
    auto& notes = area.addComponent<EnterLeaveNotes>();
    Entity& unit = world.createEntity("Unit");
    unit.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    unit.addComponent<CircleCollider2D>().setRadius(0.2f);
    steps(t, 3);
    ASSERT_EQ(notes.heard, std::vector<std::string>{"enter:Unit"});

    // Added while the unit is already inside, so its stays cannot depend on an enter seen after it
    // came.
    auto& count = area.addComponent<StayCount>();
    steps(t, 4);
    EXPECT_EQ(count.stays, 4) << "one stay a step from the step after it came";
    // Removes the component, not the entity; count must not be read after this. Two steps then run
    // with the unit inside and no stay hook, before the move that must still bring the leave.
    world.destroy(count);
    steps(t, 2);
    unit.setPosition({3, 0, 0});
    steps(t, 2);
    EXPECT_EQ(notes.heard, (std::vector<std::string>{"enter:Unit", "leave:Unit"}));
}
