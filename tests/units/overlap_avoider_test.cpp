// The spacing circle of a real hero: on at its idle size while the unit
// stands, off while it walks but for a pulse whenever more than 2 s of game
// clock have passed since the last one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/navigation/path_agent.h"
#include "engine/physics/collider.h"
#include "hero_unit_field.h"

using engine::CircleCollider2D;
using engine::Entity;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Spacing : ::testing::Test, hero_testing::UnitField {
    Entity& unit = hero({-6, 0, 0});
    CircleCollider2D& circle = *unit.childByName("Spacing")->getComponent<CircleCollider2D>();
    double clock() const { return t.world->clock().gameClock(); }
    // A walk long enough to see pulses: slowed to half a unit a second.
    void walkSlowly() {
        hero_testing::movement(unit).GoTo({6, 0});
        unit.getComponent<engine::PathAgent>()->maxSpeed = 0.5f;
    }
};

}  // namespace

TEST_F(Spacing, AStandingUnitHasItsCircleOnAtTheIdleSize) {
    t.run(2);
    EXPECT_TRUE(circle.enabled());
    EXPECT_FLOAT_EQ(circle.radius(), 0.5f);
}

TEST_F(Spacing, AWalkingUnitPulsesWheneverMoreThanTwoSecondsHavePassedAndEachPulseLastsOneFrame) {
    t.runSeconds(2.5);  // the stored time starts at 0: the first walk after 2 s pulses at once
    double walkStarts = clock();
    walkSlowly();
    std::vector<double> pulses;
    bool wasOn = false;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        t.run(1);
        ASSERT_TRUE(hero_testing::movement(unit).IsObjMoving());
        bool on = circle.enabled();
        EXPECT_FALSE(on && wasOn) << "a pulse lasts one frame, at " << clock();
        wasOn = on;
        if (!on) continue;
        EXPECT_FLOAT_EQ(circle.radius(), 0.05f) << "a pulse is at the walking size";
        pulses.push_back(clock());
    }
    ASSERT_EQ(pulses.size(), 4u);
    EXPECT_NEAR(pulses.front(), walkStarts + kFrame, 1e-9) << "in the walk's first frame";
    for (size_t i = 1; i < pulses.size(); ++i) {
        EXPECT_GT(pulses[i] - pulses[i - 1], 2.0) << "never after exactly 2 s";
        EXPECT_LE(pulses[i] - pulses[i - 1], 2.0 + kFrame + 1e-9) << "in the first frame after them";
    }
}

TEST_F(Spacing, TheCircleComesBackAtTheIdleSizeWhenTheWalkEnds) {
    hero_testing::movement(unit).GoTo({-5, 0});
    t.run(5);
    EXPECT_FALSE(circle.enabled());
    ASSERT_TRUE(runUntil([&] { return !hero_testing::movement(unit).IsObjMoving(); }, 3));
    t.run(1);
    EXPECT_TRUE(circle.enabled());
    EXPECT_FLOAT_EQ(circle.radius(), 0.5f);
}
