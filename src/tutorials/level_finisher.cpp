/*
 * Turns a hero's arrival into a stored flag, which Tutorial3 reads at its next start to skip the
 * battle.
 */
#include "tutorials/level_finisher.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/physics/collider.h"
#include "progress/menu_ui.h"

namespace game {

const engine::FieldTable<LevelFinisher> LevelFinisher::fields{engine::field("part3", &LevelFinisher::part3)};

void LevelFinisher::onTriggerEnter(engine::Collider& other) {
    // The tag is looked for on the parent only: a collider on the tagged entity itself does not
    // count.
    engine::Entity* owner = other.entity().parent();
    if (!owner || !owner->compareTag("HeroUnit")) return;
    menu_ui::setShown(part3, false);
    if (engine::PrefsStore* store = world().prefs()) store->setInt("FinishedTutorial", 1);
}

}  // namespace game
