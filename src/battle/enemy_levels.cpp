#include "battle/enemy_levels.h"

#include "engine/data/fields.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "foundation/hero_data.h"

namespace game {

namespace {
constexpr int kFirstEnemyId = 100;
}  // namespace

const engine::FieldTable<EnemyLevels> EnemyLevels::fields{engine::field("levels", &EnemyLevels::levels)};

void EnemyLevels::onCreate() {
    engine::PrefsStore* store = world().prefs();
    if (!store) return;  // nowhere to keep levels: every unit reads level 1, as the hero data does
    for (size_t k = 0; k < levels.size(); ++k)
        store->setInt(HeroData::levelKey(kFirstEnemyId + static_cast<int>(k)), levels[k]);
}

}  // namespace game
