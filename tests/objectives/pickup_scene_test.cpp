// The pickup scene of assets/ run headless: a hero and an enemy take turns
// jumping onto the pickups, as the units would walk to them.
#include <gtest/gtest.h>

#include <vector>

#include "objectives/sugar_manager.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/physics/physics_system.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "support/test_world.h"

namespace {

// Equality compares every float exactly, so two runs match only if each score and each position is
// identical.
struct Timeline {
    std::vector<float> scores;
    std::vector<engine::Vec3> pickedAt;
    friend bool operator==(const Timeline&, const Timeline&) = default;
};

// A pickup still lying on the field, not one that flies away.
engine::Entity* pickupOnField(const engine::World& world) {
    for (engine::Entity* e : world.findAllWithTag("Hill"))
        if (auto* area = e->getComponent<engine::CircleCollider2D>(); area && area->enabled() && area->isTrigger())
            return e;
    // With nothing to collect, play() skips the turn, but the turn number still advances and the
    // next one goes to the other unit.
    return nullptr;
}

Timeline play(double seconds) {
    testing_support::TestWorld t;
    t.world->scenes().loadNow(ST_ASSETS_DIR "/scenes/PickupTest.json");
    auto* manager = t.world->findComponent<game::SugarManager>();
    Timeline timeline;
    // Declared after the world and the timeline it writes to, so it is destroyed before either of
    // them.
    engine::Connection heard = manager->OnScoreChange.subscribe([&](float score) { timeline.scores.push_back(score); });
    engine::Entity* units[] = {t.world->findByName("Hero"), t.world->findByName("Enemy")};
    uint32_t blocked = t.assets.layers().mask({"Obstacle", "EnemiesOnlyArea"});
    auto* physics = t.world->system<engine::PhysicsSystem>();

    // Turns last half a second, so play(20) makes 40 of them.
    for (int turn = 0; turn * 0.5 < seconds; ++turn) {
        t.runSeconds(0.5);
        EXPECT_LE(t.world->findAllWithTag("Hill").size(), 2u + 2u) << "at most the minimum and the flying ones";
        engine::Entity* sugar = pickupOnField(*t.world);
        if (!sugar) continue;
        engine::Vec3 at = sugar->position();
        EXPECT_TRUE(physics->overlapCircle({at.x, at.y}, 0.1f, blocked).empty()) << "a pickup on a blocked place";
        // Even turns move the hero, odd ones the enemy. The pickup is collected only while the
        // next stretch of time runs.
        units[turn % 2]->setPosition(at);
        timeline.pickedAt.push_back(at);
    }
    // Gives the last move time to be collected, so that the manager's total and the last score
    // heard agree.
    t.runSeconds(1);
    EXPECT_EQ(manager->windMill, timeline.scores.empty() ? 0 : timeline.scores.back());
    return timeline;
}

}  // namespace

TEST(PickupScene, UnitsTakingTurnsMoveTheScoreAndTheSameSeedPlaysTheSameMatch) {
    Timeline first = play(20);
    EXPECT_GE(first.scores.size(), 20u) << "the field is refilled after every collection";
    bool rose = false, fell = false;
    // Starts at 1 because each score is compared with the one before it.
    for (size_t i = 1; i < first.scores.size(); ++i) {
        rose = rose || first.scores[i] > first.scores[i - 1];
        fell = fell || first.scores[i] < first.scores[i - 1];
    }
    EXPECT_TRUE(rose && fell) << "heroes add, enemies subtract";
    // The second run builds its own world, so nothing carries over from the first.
    EXPECT_EQ(play(20), first);
}
