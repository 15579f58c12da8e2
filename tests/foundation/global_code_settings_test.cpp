// Game constants whose float results must match to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "foundation/global_code_settings.h"

using game::GlobalCodeSettings;

TEST(GlobalCodeSettings, OneSecondRelativeToTheFrameRateIsTheFloatProductSlightlyAboveOne) {
    float oneSecond = GlobalCodeSettings::CaclTimeRelativeToFramRate(1);
    // float(float(59.888) x float(0.0167)), worked out apart from the game.
    EXPECT_EQ(std::bit_cast<uint32_t>(oneSecond), 0x3F80043Fu) << oneSecond;
    EXPECT_NE(oneSecond, 1.0f);
}
