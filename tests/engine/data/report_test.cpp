// The run report's contributors belong to the registry the world plays with;
// they used to be one list for the whole process, filled by whichever
// registry registered the game first.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/registry.h"
#include "engine/data/report.h"
#include "support/test_world.h"

using namespace engine;

TEST(RunReport, AWorldReportsWhatItsOwnRegistryContributesAndNothingElse) {
    testing_support::TestWorld game;
    nlohmann::json withGame;
    contributeToReport(*game.world, withGame);
    EXPECT_TRUE(withGame.contains("units")) << "the game's subsystems add their parts";

    Registry engineOnly;
    Assets assets(ST_ASSETS_DIR, engineOnly);
    World bare(engineOnly, assets);
    nlohmann::json withoutGame;
    contributeToReport(bare, withoutGame);
    EXPECT_TRUE(withoutGame.is_null()) << withoutGame.dump();
}
