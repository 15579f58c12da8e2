// The push pad on a real field: whatever stays on it moves by the pad's
// direction per second of game time, in the physics steps, whatever it does
// on its own; a unit is pushed as a whole, not its sensing circles or hit area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "hazard_field.h"
#include "units/movment2d.h"

using engine::Entity;
using engine::Vec3;
using hazard_testing::HazardField;

namespace {

constexpr float kPush = 0.6f;  // the pad template's push, world units per second, up

struct Pad : ::testing::Test, HazardField {
    Entity& pad = spawn("templates/hazards/PushPad.json", {0, 0, 0});
    uint64_t steps() const { return t.world->clock().physicsStepCount(); }
};

}  // namespace

TEST_F(Pad, AStandingHeroMovesUpByThePadsPushPerSecond) {
    Entity& hero = this->hero({0, -1, 0});
    run(8);
    float y0 = hero.position().y;
    uint64_t s0 = steps();
    runSeconds(1);
    EXPECT_NEAR(hero.position().y - y0, kPush * 0.02f * static_cast<float>(steps() - s0), 1e-4f);
    EXPECT_NEAR(hero.position().x, 0, 1e-4f);
    for (const char* part : {"HitArea", "ScannerIn", "ScannerOut", "Spacing"})
        EXPECT_EQ(hero.childByName(part)->localPosition(), Vec3()) << part << " stays with its unit";
}

TEST_F(Pad, ABodyMovingOnItsOwnAddsThePushToItsOwnMovement) {
    Entity& cart = t.world->createEntity("Cart");
    cart.setLayer(t.assets.layers().index("HeroUnit"));
    cart.setPosition({-0.4f, -1, 0});
    auto& body = cart.addComponent<engine::Rigidbody2D>();
    body.setBodyType(engine::BodyType::Kinematic);
    body.setVelocity({0.3f, 0});
    cart.addComponent<engine::CircleCollider2D>().setRadius(0.1f);
    run(8);
    Vec3 from = cart.position();
    uint64_t s0 = steps();
    runSeconds(1);
    float stepped = 0.02f * static_cast<float>(steps() - s0);
    EXPECT_NEAR(cart.position().x - from.x, 0.3f * stepped, 1e-4f) << "its own velocity";
    EXPECT_NEAR(cart.position().y - from.y, kPush * stepped, 1e-4f) << "and the pad's push";
}

TEST_F(Pad, AWalkingHeroKeepsItsPaceAcrossThePadAndIsCarriedAlongOnTheWay) {
    Entity& hero = this->hero({-2.5f, 0, 0});
    run(1);
    hero.getComponent<game::Movment2D>()->GoTo({2.5f, 0});
    float highest = 0;
    int framesOnThePad = 0;
    for (int frame = 0; frame < 3 * 64; ++frame) {
        run(1);
        framesOnThePad += std::abs(hero.position().x) < 0.5f + 0.3f;  // the pad and the hero's body overlap
        highest = std::max(highest, hero.position().y);
    }
    EXPECT_GT(hero.position().x, 2.3f) << "it walked across";
    EXPECT_LT(framesOnThePad, 64) << "1.6 units at 2.5 a second: the push does not hold it back";
    EXPECT_GT(highest, 0.1f) << "the pad carried it up on the way";
}
