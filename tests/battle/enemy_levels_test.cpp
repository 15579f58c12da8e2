// The enemies' levels of each battle scene of the build list: the scene's
// EnemyLevels writes them to the store before anything starts, whatever an
// earlier battle left there; every enemy unit starts with the numbers of its
// kind at that level, the scene's game status loads the same values, and no
// level's enemies are weaker than the level's before.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <vector>

#include "battle/enemy_levels.h"
#include "engine/core/entity.h"
#include "engine/data/scene_manager.h"
#include "foundation/hero_data.h"
#include "foundation/hero_data_manage.h"
#include "progress/game_status.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace {

constexpr int kFirstEnemyId = 100;

}  // namespace

TEST(EnemyLevels, EachLevelsEnemiesStartAtTheLevelsItsSceneStates) {
    std::vector<int> before{1, 1, 1};
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(fmt::format("Level{}", level));
        testing_support::TestWorld t;
        // What a battle played before may have left in the store.
        for (int id = kFirstEnemyId; id < kFirstEnemyId + 3; ++id) t.prefs.setInt(game::HeroData::levelKey(id), 9);
        t.world->scenes().readBuildList();
        t.world->scenes().loadNow(fmt::format("Level{}", level));
        t.run(1);
        auto* stated = t.world->findComponent<game::EnemyLevels>();
        ASSERT_TRUE(stated);
        const std::vector<int>& levels = stated->levels;
        ASSERT_EQ(levels.size(), 3u) << "one level for each enemy kind 100, 101, 102";
        auto* status = t.world->findComponent<game::GameStatus>();
        ASSERT_TRUE(status);
        for (size_t k = 0; k < levels.size(); ++k) {
            EXPECT_EQ(t.prefs.getInt(game::HeroData::levelKey(kFirstEnemyId + static_cast<int>(k))), levels[k]);
            EXPECT_EQ(status->enemyLevels[k], levels[k]) << "the game status loaded what the scene wrote";
            EXPECT_GE(levels[k], before[k]) << "enemies never get weaker from one level to the next";
        }
        before = levels;

        int enemies = 0;
        for (engine::Entity* enemy : t.world->findAllWithTag("EnemyUnit")) {
            SCOPED_TRACE(enemy->name());
            auto* unit = enemy->getComponent<game::HeroUnit>();
            ASSERT_TRUE(unit);
            int k = unit->getId() - kFirstEnemyId;
            ASSERT_TRUE(k >= 0 && k < static_cast<int>(levels.size()));
            // The getters read the level from the store, which holds the scene's.
            const game::HeroData& kind = *enemy->getComponent<game::HeroDataManage>()->GetData();
            EXPECT_FLOAT_EQ(enemy->getComponentInChildren<game::Health>()->GetMaxHealth(), kind.getMaxHealth());
            ++enemies;
        }
        EXPECT_GE(enemies, 3);
    }
}
