// The hazards that move by themselves, on real entities of a real world at
// 60 frames a second: swings, drifts, spins, shots circling their attacker
// and the lunge of a unit at each of its attacks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/projectile.h"
#include "combat/skill.h"
#include "hazard_field.h"

using engine::Entity;
using engine::Vec2;
using engine::Vec3;
using hazard_testing::HazardField;

namespace {

// The angle of `p` seen from `pivot`, in degrees.
float bearing(Vec2 pivot, Vec2 p) { return std::atan2(p.y - pivot.y, p.x - pivot.x) * 57.29578f; }
// Folds the difference into -180 to 180, so a turn from 170 to -170 counts as 20 and not -340. A
// turn of more than half a circle comes out as the shorter one the other way: 200 reads as -160.
float turnedBetween(float from, float to) { return std::remainder(to - from, 360.0f); }

}  // namespace

TEST(InervalMove, TheFirstLegIsHalfAnIntervalSoTheSwingIsEvenAboutTheStart) {
    // In the first row the first leg lasts 1 s, half of the interval of 2, and reaches x = 1; the
    // next lasts the full 2 s and ends at -1 after 3 s, and another is back at 1 after 5 s. The
    // direction's length counts: in the last row -0.5 x 2 s gives -1.
    const struct {
        const char* fields;
        std::vector<std::pair<double, float>> at;  // seconds since the start, x
    } rows[] = {
        {R"("direction": [1, 0, 0], "speed": 1, "intervalSize": 2)", {{1, 1}, {2, 0}, {3, -1}, {5, 1}}},
        {R"("direction": [1, 0, 0], "speed": 2, "intervalSize": 1)", {{0.5, 1}, {1.5, -1}, {2.5, 1}}},
        {R"("direction": [-0.5, 0, 0], "speed": 1, "intervalSize": 4)", {{2, -1}, {6, 1}}},
    };
    for (const auto& row : rows) {
        HazardField f;
        // In a format string a doubled brace stands for a single one, and the innermost pair takes
        // the row's fields.
        Entity& e = f.spawnJson("Swing", fmt::format(R"({{"name": "Swing", "components": {{"InervalMove": {{{}}}}}}})",
                                                     row.fields));
        double start = f.clock();
        for (auto [seconds, x] : row.at) {
            // The times in a row count from the start and not from the reading before, so only the
            // time still left is run.
            f.runSeconds(start + seconds - f.clock());
            EXPECT_NEAR(e.position().x, x, 1e-4) << row.fields << ", after " << seconds << " s";
        }
    }
}

TEST(Movers, ASpinTurnsAboutZAndADriftMovesAlongItsDirectionPerSecondOfGameTime) {
    // An axis gives only its direction, so [0, 0, -2] at 90 turns by -90 and not -180. A drift
    // does use the length: [1, -1, 0] at 0.5 moves half a unit on both x and y.
    const struct {
        const char* components;
        Vec2 moved;
        float turned;
    } rows[] = {
        {R"("Rotate": {"RotateDirection": [0, 0, 1]})", {0, 0}, 200},
        {R"("Rotate": {"RotateVelocity": 90, "RotateDirection": [0, 0, -2]})", {0, 0}, -90},
        {R"("Rotate": {})", {0, 0}, 0},  // about y: it tips over instead (below)
        {R"("MoveTowardDirection": {})", {0, 0.1f}, 0},
        {R"("MoveTowardDirection": {"direction": [1, -1, 0], "speed": 0.5})", {0.5f, -0.5f}, 0},
    };
    for (const auto& row : rows) {
        HazardField f;
        Entity& e = f.spawnJson("Mover", fmt::format(R"({{"name": "Mover", "components": {{{}}}}})", row.components));
        // The readings start after this frame, so whatever the components do on their first frame
        // stays out of the measured second.
        f.run(1);  // its first frame
        Vec2 from = e.position().xy();
        float facing = e.rotation();
        // 64 frames of 1/64 s are exactly one second, so the rows can be read as amounts per
        // second.
        f.run(64);
        Vec2 moved = e.position().xy() - from;
        EXPECT_NEAR(moved.x, row.moved.x, 1e-4) << row.components;
        EXPECT_NEAR(moved.y, row.moved.y, 1e-4) << row.components;
        // The expected turn is folded the same way as the measured one, so 200 is compared as
        // -160. A row of 180 would sit on the fold, where rounding could flip the sign.
        EXPECT_NEAR(turnedBetween(facing, e.rotation()), std::remainder(row.turned, 360.0f), 1e-2) << row.components;
    }
}

// A turn about an axis in the field's plane shows from above as the picture
// narrowing across that axis, flat at a quarter turn and mirrored at a half.
TEST(Rotate, AboutAnAxisInThePlaneThePictureTipsOverLikeASpunCoin) {
    // The side across the axis shrinks by the cosine of the angle: 45 degrees after 0.5 s gives
    // 0.7071, 90 gives 0, 180 gives -1 and 360 gives 1 again. An axis along x narrows y instead,
    // and one along z leaves the scale alone.
    const struct {
        const char* fields;
        double seconds;
        Vec2 scale;
    } rows[] = {
        {R"("RotateVelocity": 90, "RotateDirection": [0, 1, 0])", 0.5, {0.7071f, 1}},
        {R"("RotateVelocity": 90, "RotateDirection": [0, 1, 0])", 1, {0, 1}},
        {R"("RotateVelocity": 90, "RotateDirection": [0, 1, 0])", 2, {-1, 1}},
        {R"("RotateVelocity": 90, "RotateDirection": [0, 1, 0])", 4, {1, 1}},
        {R"("RotateVelocity": 90, "RotateDirection": [3, 0, 0])", 1, {1, 0}},
        {R"("RotateVelocity": 90, "RotateDirection": [0, 0, 1])", 1, {1, 1}},
    };
    for (const auto& row : rows) {
        HazardField f;
        Entity& e = f.spawnJson("Coin", fmt::format(R"({{"name": "Coin", "scale": [2, 1, 1],
            "components": {{"Rotate": {{{}}}}}}})", row.fields));
        const double start = f.clock();
        f.runSeconds(row.seconds);
        SCOPED_TRACE(fmt::format("{}, after {} s", row.fields, f.clock() - start));
        // The coin starts 2 wide, so the factor applies to that width. Edge-on, one frame of 1.4
        // degrees changes x by about 0.049, so the tolerance is less than a frame.
        EXPECT_NEAR(e.localScale().x, 2 * row.scale.x, 0.03);
        EXPECT_NEAR(e.localScale().y, row.scale.y, 0.03);
    }
}

TEST(RotateHit, AShotCirclesItsAttackerCounterClockwiseOrClockwiseAndTurnsWithIt) {
    // Positive is counter-clockwise. Only the sign of roationDirection counts, so -3 at 90 gives
    // -90 and not -270, and a negative sign together with isClockDirection cancels out to 50.
    const struct {
        const char* fields;
        float degreesPerSecond;
    } rows[] = {{"", 50}, {R"("isClockDirection": true)", -50}, {R"("AttackVelocity": 90, "roationDirection": -3)", -90},
                {R"("isClockDirection": true, "roationDirection": -1)", 50}};
    for (const auto& row : rows) {
        HazardField f;
        Entity& attacker = f.point("Untagged", {1, 1, 0});
        // The long SelfDestroyAfter keeps the shot alive beyond the second or so that is measured.
        Entity& shot = f.spawnJson("Shot", fmt::format(R"({{"name": "Shot", "components": {{
            "Projectile": {{"SelfDestroyAfter": 100}}, "RotateHit": {{{}}}}}}})",
                                                       row.fields),
                                   {1, 2, 0});
        // Set before the first frame, so the shot has its centre by the time it moves.
        shot.getComponent<game::Projectile>()->attacker = attacker.ref();  // as the skill hands it over
        f.run(1);
        float from = bearing({1, 1}, shot.position().xy());
        float facing = shot.rotation();
        f.run(64);
        EXPECT_NEAR(turnedBetween(from, bearing({1, 1}, shot.position().xy())), row.degreesPerSecond, 0.05f)
            << row.fields;
        // The shot's own facing turns by the same angle as its place on the circle, so it keeps
        // the same side towards the attacker.
        EXPECT_NEAR(turnedBetween(facing, shot.rotation()), row.degreesPerSecond, 0.05f) << row.fields;
        EXPECT_NEAR((shot.position().xy() - Vec2{1, 1}).magnitude(), 1, 1e-4) << row.fields << ": on its circle";
    }
}

TEST(MoveForwardAndBack, TheLungeGoesOutAQuarterOfTheCooldownBackAnotherAndEndsExactlyAtTheStart) {
    // A quarter of 2.0 is 0.5 s, exactly 32 frames; a quarter of 1.2 is 0.3 s, or 19.2 frames, so
    // the second lunge has to turn between two frames.
    for (float cooldown : {2.0f, 1.2f}) {
        SCOPED_TRACE(fmt::format("cooldown {}", cooldown));
        HazardField f;
        // The cooldown comes from a data asset written for each round, and the unit's
        // HeroDataManage below is pointed at that file.
        std::string data = f.dir.write("LungerData.json", fmt::format(R"({{"type": "HeroData", "_heroId": 100,
            "_team": "EnemyUnit", "_cooldown": {}, "_projectile": "templates/units/enemies/EnemyShot.json"}})",
                                                                  cooldown))
                               .string();
        Entity& unit = f.spawnJson("Lunger", fmt::format(R"({{"template": "templates/hazards/LungingEnemy.json",
            "components": {{"HeroDataManage": {{"data": "{}"}}}}}})",
                                                         data),
                                   {0.3f, -0.7f, 0});
        f.runSeconds(cooldown + 0.1);  // past the skill's first cooldown
        // Read just before the attack, so the distances measure the lunge alone.
        Vec3 start = unit.position();
        unit.getComponent<game::Skill>()->attack();
        double attacked = f.clock();
        double farthestAt = attacked;
        float farthest = 0;
        // Covers the way out and back, half of the cooldown, and about three frames to settle:
        // 1.05 s for a cooldown of 2. It ends well before the next cooldown is over, so a second
        // lunge cannot blur the result.
        while (f.clock() - attacked < cooldown * 0.5 + 0.05) {
            f.run(1);
            float away = (unit.position() - start).magnitude();
            // The strict comparison keeps the first frame at the greatest distance, so standing
            // still out there would not move the time later.
            if (away > farthest) farthest = away, farthestAt = f.clock();
        }
        EXPECT_GT(farthest, 0.2f) << "it went forward";
        EXPECT_NEAR(farthestAt - attacked, cooldown * 0.25, 0.04) << "for a quarter of the cooldown";
        // 0.3 and -0.7 have no exact binary form, so adding up steps out and back could end
        // slightly off the start.
        EXPECT_EQ(unit.position(), start) << "back exactly where it stood";
        EXPECT_EQ(f.log.errorCount(), 0u) << f.log.joined();
    }
}
