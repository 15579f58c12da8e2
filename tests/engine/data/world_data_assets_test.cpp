// Data assets belong to the world they are made for: two worlds on one set of
// loaded files (a simulator's battles, a test beside the game) each change
// their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "foundation/hero_data.h"
#include "foundation/hero_data_manage.h"
#include "support/test_world.h"

using engine::World;

namespace {

const std::string kHeroFile = "data/heroes/Hero1.json";
const std::string kHeroTemplate = "templates/units/heroes/Hero1.json";

std::shared_ptr<game::HeroData> heroData(engine::Assets& assets) {
    return std::dynamic_pointer_cast<game::HeroData>(assets.loadDataAsset(kHeroFile));
}

// The hero data a unit made from the real template reaches in `world`.
game::HeroData& unitsData(World& world, engine::Assets& assets) {
    engine::CurrentWorld scope(world);
    engine::Entity& unit = engine::instantiate(world, *assets.loadTemplate(kHeroTemplate));
    return *unit.getComponentInChildren<game::HeroDataManage>()->GetData();
}

}  // namespace

TEST(WorldDataAssets, TwoWorldsOnTheSameLoadedFilesDoNotSeeEachOthersChanges) {
    testing_support::TestWorld t;
    World& first = *t.world;
    auto mine = heroData(t.assets);
    ASSERT_TRUE(mine);
    const int authored = mine->getCardStatus();
    mine->setCardStatus(authored + 7);
    EXPECT_EQ(heroData(t.assets), mine) << "within one world a file makes one object";
    EXPECT_EQ(&unitsData(first, t.assets), mine.get()) << "and its units reach that one";

    World second(t.registry, t.assets);  // the current world from here on
    auto theirs = heroData(t.assets);
    ASSERT_TRUE(theirs);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(theirs->getCardStatus(), authored) << "the first world's change stayed in it";
    theirs->setCardStatus(authored + 3);
    EXPECT_EQ(unitsData(second, t.assets).getCardStatus(), authored + 3);
    EXPECT_EQ(unitsData(first, t.assets).getCardStatus(), authored + 7);
}

TEST(WorldDataAssets, AWorldsDataAssetsGoWithItAndAFreshWorldReadsTheFileAgain) {
    testing_support::TestWorld t;
    std::weak_ptr<game::HeroData> gone;
    int authored = 0;
    {
        World passing(t.registry, t.assets);
        auto data = heroData(t.assets);
        authored = data->getCardStatus();
        data->setCardStatus(authored + 1);
        gone = data;
    }
    EXPECT_TRUE(gone.expired()) << "nothing of the gone world keeps it";
    engine::CurrentWorld back(*t.world);
    EXPECT_EQ(heroData(t.assets)->getCardStatus(), authored);
}
