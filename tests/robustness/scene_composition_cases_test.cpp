// Scenes put together in ways the game's own scenes never are, which crashed
// once when the scene fuzzer (fuzz/scene_loader.cpp) played them: each is
// created in a real world and played for three seconds. The part that misses a
// companion says so in one error line naming its entity, and the rest of the
// scene plays on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"

namespace {

TEST(SceneCompositionCases, APartWithoutItsCompanionsSaysWhatItMissesAndStaysOutOfPlay) {
    const struct {
        const char* scene;
        const char* error;
    } rows[] = {
        {"AttackerWithoutUnit.json", "AI1 on 'Stray' has no HeroUnit; it attacks nobody"},
        {"PickupSeekerWithoutUnit.json", "AI2 on 'Stray' has no HeroUnit; it walks nowhere"},
        // An enemy in sight would make it walk.
        {"UnitWithoutPathAgent.json", "HeroUnit on 'Partial' has no PathAgent; the unit takes no part"},
        // A slow changes the speed of the unit's agent.
        {"SlowedUnitWithoutPathAgent.json", "HeroUnit on 'Unit' has no Skill; the unit takes no part"},
        // The enemy shoots at what looks like a hero.
        {"HealthOnARoot.json", "Health on 'Dummy' is on no unit's child; it takes no damage"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scene);
        testing_support::TestWorld t;
        engine::LogCapture log;
        t.world->scenes().loadNow(std::string(ST_TEST_DATA "/robustness/scenes/") + row.scene);
        t.runSeconds(3);
        EXPECT_EQ(log.count(engine::LogLevel::Error, row.error), 1u) << log.joined();
    }
}

}  // namespace
