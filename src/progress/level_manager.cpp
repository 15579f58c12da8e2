/*
 * Gathers the level buttons by tag once at start and, on a click, calls unPress on those whose
 * levelId differs from the clicked one, passing over entities that are gone or carry no
 * LevelSelection.
 */
#include "progress/level_manager.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "progress/level_selection.h"

namespace game {

const engine::FieldTable<LevelManager> LevelManager::fields{
    engine::operation("onLevelClick", &LevelManager::onLevelClick),
};

void LevelManager::onStart() {
    levels.clear();
    for (engine::Entity* button : world().findAllWithTag("levelButton")) levels.push_back(button->ref());
}

void LevelManager::onLevelClick(int level) {
    for (const engine::EntityRef& ref : levels)
        if (engine::Entity* e = ref.get())
            if (auto* button = e->getComponent<LevelSelection>(); button && button->levelId != level) button->unPress();
}

}  // namespace game
