// The hazards that remove things, with the templates of assets/: a drain
// that swallows whatever drifts into it, and an ant that takes its crumb.
#include <gtest/gtest.h>

#include "hazard_field.h"

using engine::Entity;
using engine::Vec3;
using hazard_testing::HazardField;

TEST(DestroyObject, ADriftingLeafThatEntersTheDrainIsGoneWithOneLineAndLeavesItsSplash) {
    HazardField f;
    f.spawn("templates/hazards/Drain.json", {0, -1, 0});
    engine::EntityRef leaf = f.spawn("templates/hazards/Drifter.json", {0, 0, 0}).ref();
    // 0.6 a second down: its edge (radius 0.15) meets the drain's top (-0.5) after 0.58 s.
    f.runSeconds(0.5);
    ASSERT_TRUE(leaf.exists());
    Vec3 last;
    while (leaf.exists() && f.clock() < 1) {
        last = leaf->position();
        f.run(1);
    }
    EXPECT_FALSE(leaf.exists());
    EXPECT_NEAR(last.y, -0.35f, 0.03f);
    EXPECT_EQ(f.log.count(engine::LogLevel::Message, "object enter"), 1u);
    Entity* splash = f.t.world->findByName("Splash");
    ASSERT_TRUE(splash) << "what the leaf leaves where it went";
    EXPECT_NEAR(splash->position().y, last.y, 0.03f);
    EXPECT_TRUE(f.t.world->findByName("Drain")) << "the drain stays";
}

TEST(DestroyOnObjetTouch, TheAntAndItsCrumbGoTogetherOnceTheyAreCloseEnough) {
    HazardField f;
    // The scene names the watched entity, as a level that places an ant would.
    f.t.world->scenes().loadNow(f.dir.write("Picnic.json", R"({"entities": [
        {"name": "Crumb", "template": "templates/hazards/Crumb.json", "position": [1, 0, 0]},
        {"name": "Ant", "template": "templates/hazards/Ant.json",
         "components": {"DestroyOnObjetTouch": {"objectThatTouchWouldDestory": "Crumb", "distanceToDestory": 0.04}}}]})")
                                    .string());
    engine::EntityRef crumb = f.t.world->findByName("Crumb")->ref(), ant = f.t.world->findByName("Ant")->ref();
    f.runSeconds(1.5);  // half a unit a second: 0.2 short of the crumb after 1.6 s
    EXPECT_TRUE(crumb.exists() && ant.exists());
    f.runSeconds(0.2);
    EXPECT_FALSE(crumb.exists() || ant.exists());
    EXPECT_EQ(f.countNamed("Splash"), 1) << "the ant leaves a puff";
}
