// The sprite of a real hero, two levels below its rotator, mirrored along its
// own y axis while the rotator faces the right half of the circle and shown
// as authored while it faces the left half.
#include <gtest/gtest.h>

#include <vector>

#include "hero_unit_field.h"

using engine::Entity;
using engine::Vec3;

namespace {

struct SpriteTurns : ::testing::Test, hero_testing::UnitField {
    Entity& unit = hero({0, 0, 0});
    Entity& rotator = *unit.childByName("Rotator");
    Entity& sprite = *unit.childByName("Rotator/Body/Pointer");
    // Faces `degrees` from the next frame on.
    void face(float degrees) {
        rotator.setRotation(degrees);
        t.run(1);
    }
};

}  // namespace

TEST(SpriteMirroring, TheSpriteIsMirroredOnlyWhenTheRotatorCrossesIntoTheOtherHalf) {
    struct Step {
        float degrees;
        float scaleY;
    };
    const struct {
        const char* label;
        std::vector<Step> turn;
    } rows[] = {
        {"from 170 to 190 and on to 350", {{170, 1}, {190, -1}, {250, -1}, {350, -1}}},
        {"back into the left half", {{170, 1}, {190, -1}, {179.9f, 1}, {0, 1}}},
        {"starting in the right half", {{270, 1}, {300, 1}, {90, 1}, {270, -1}}},
    };
    for (const auto& row : rows) {
        hero_testing::UnitField field;
        Entity& unit = field.hero({0, 0, 0});
        Entity& rotator = *unit.childByName("Rotator");
        Entity& sprite = *unit.childByName("Rotator/Body/Pointer");
        for (const Step& step : row.turn) {
            rotator.setRotation(step.degrees);
            field.t.run(1);
            EXPECT_EQ(sprite.localScale(), Vec3(1, step.scaleY, 1)) << row.label << ", at " << step.degrees;
        }
    }
}

TEST_F(SpriteTurns, TheScaleIsWrittenOnlyWhenTheHalfChanges) {
    face(170);
    face(190);
    sprite.setLocalScale({0.5f, 2, 1});  // another effect scales the sprite
    face(250);
    face(350);
    EXPECT_EQ(sprite.localScale(), Vec3(0.5f, 2, 1)) << "turning within a half leaves the scale alone";
    face(10);
    EXPECT_EQ(sprite.localScale(), Vec3(1, 1, 1)) << "back to the authored scale in the left half";
}

TEST_F(SpriteTurns, TheSpriteIsNeverDrawnUpsideDown) {
    // The picture's up, turned with the sprite and mirrored with it, never
    // points below the horizontal.
    for (float degrees = 0; degrees < 360; degrees += 7.5f) {
        face(degrees);
        Vec3 up = sprite.transformPoint({0, 1, 0}) - sprite.position();
        EXPECT_GE(up.y, -1e-4f) << "rotator at " << degrees;
    }
}
