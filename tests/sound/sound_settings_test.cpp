// The sound settings as the store holds them: a store from before the
// settings, and values no control writes (a hand-edited file), read as
// volumes the players can use.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/data/prefs_store.h"
#include "sound/sound_settings.h"
#include "support/test_world.h"

using game::SoundSettings;

TEST(SoundSettings, AStoreWithoutTheKeysOrWithValuesOutOfRangeReadsAsUsableVolumes) {
    const struct {
        const char* store;
        std::optional<float> musicValue;  // none: the key is absent
        std::optional<int> mutedValue;
        float music;
        bool muted;
    } cases[] = {
        {"from before the settings", std::nullopt, std::nullopt, 1, false},
        {"the settings as written", 0.3f, 1, 0.3f, true},
        {"a volume above full", 7, 0, 1, false},
        {"a volume below nothing", -1, 0, 0, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 2, 1, true},
        {"beyond every number", std::numeric_limits<float>::infinity(), 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        testing_support::TempDir dir;
        engine::PrefsStore store((dir.path() / "prefs.json").string());
        store.setInt("coins", 12);
        if (c.musicValue) store.setFloat(SoundSettings::kMusicVolumeKey, *c.musicValue);
        if (c.mutedValue) store.setInt(SoundSettings::kMusicMutedKey, *c.mutedValue);
        SoundSettings s = SoundSettings::load(store);
        EXPECT_FLOAT_EQ(s.musicVolume, c.music);
        EXPECT_EQ(s.musicMuted, c.muted);
        EXPECT_FLOAT_EQ(s.effectsVolume, 1);
        EXPECT_FALSE(s.effectsMuted);
        EXPECT_FLOAT_EQ(s.music(0.4f), c.muted ? 0 : 0.4f * c.music);
    }
}
