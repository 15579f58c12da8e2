// Numbers on the menus as a player reads them: the level rule's float sums
// shown at the precision the hero data is written in, never as 3.3999999.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/data/assets.h"
#include "foundation/hero_data.h"
#include "progress/menu_ui.h"
#include "support/test_world.h"

using game::menu_ui::number;

TEST(MenuNumbers, AtMostTwoDecimalsWithoutTrailingZeros) {
    const struct {
        float value;
        const char* shown;
    } cases[] = {
        {2.6f + 0.4f * 2, "3.4"},   // the mage's level-3 damage, 3.3999999 as a float
        {3.0f + 0.2f * 2, "3.4"},
        {0.1f + 0.2f, "0.3"},
        {0.1f * 3, "0.3"},
        {10, "10"},
        {2.25f, "2.25"},
        {2.5f + 0.15f * 2, "2.8"},
        {1.0f - 0.03f * 2, "0.94"},
        {0, "0"},
        {-0.25f, "-0.25"},
        {-0.001f, "0"},             // no "-0"
        {1500, "1500"},
        {0.999f, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(number(c.value), c.shown) << fmt::format("{}", c.value);
}

// The helper shows two decimals: every hero number of the shipped data, at
// every level a hero reaches, must read as its decimal sum worked out exactly
// (an asset written with finer steps would be shown rounded).
TEST(MenuNumbers, EveryShippedHeroNumberReadsAsItsExactDecimalSumAtEveryLevel) {
    testing_support::TestWorld t;
    for (const char* file : {"Hero0", "Hero1", "Hero2", "Hero3", "Hero4", "Hero5"}) {
        const std::string relative = fmt::format("data/heroes/{}.json", file);
        const nlohmann::json j = nlohmann::json::parse(std::ifstream(std::string(ST_ASSETS_DIR) + "/" + relative));
        auto hero = std::dynamic_pointer_cast<game::HeroData>(t.assets.loadDataAsset(relative));
        ASSERT_TRUE(hero) << file;
        auto cents = [&](const char* field) {
            const double value = j.value(field, 0.0) * 100;
            EXPECT_NEAR(value, std::round(value), 1e-6) << file << " " << field << ": finer than two decimals";
            return static_cast<int64_t>(std::llround(value));
        };
        const struct {
            const char *base, *gain;
            float (game::HeroData::*getter)() const;
        } numbers[] = {{"_maxHealth", "_levelUpGain_maxHealth", &game::HeroData::getMaxHealth},
                       {"_damage", "_levelUpGain_damage", &game::HeroData::getDamage},
                       {"_moveSpeed", "_levelUpGain_moveSpeed", &game::HeroData::getMovementSpeed}};
        for (int level = 0;; ++level) {
            hero->setHeroLevel(level);
            for (const auto& n : numbers) {
                const int64_t exact = cents(n.base) + cents(n.gain) * (level - 1);
                std::string decimal = fmt::format("{}.{:02}", exact / 100, std::abs(exact % 100));
                decimal.erase(decimal.find_last_not_of('0') + 1);
                if (decimal.back() == '.') decimal.pop_back();
                EXPECT_EQ(number((*hero.*n.getter)()), decimal) << file << " " << n.base << " at level " << level;
            }
            if (hero->isMaxLevel()) break;
        }
    }
}
