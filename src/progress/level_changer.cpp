#include "progress/level_changer.h"

#include "engine/data/fields.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"

namespace game {

const engine::FieldTable<LevelChanger> LevelChanger::fields{
    engine::field("animator", &LevelChanger::animator),
    engine::field("levelToLoad", &LevelChanger::levelToLoad),
    engine::operation("FadeToLevel", &LevelChanger::FadeToLevel),
    engine::operation("FadeToNextLevel", &LevelChanger::FadeToNextLevel),
    engine::operation("OnFadeComplete", &LevelChanger::OnFadeComplete),
    engine::operation("makeAlive", &LevelChanger::makeAlive),
};

void LevelChanger::FadeToLevel(int levelIndex) {
    levelToLoad = levelIndex;
    if (engine::Animator* fade = animator.get())
        fade->setTrigger("FadeOut");
    else
        engine::logError("LevelChanger on " + entity().name() + ": no fade animator; the scene does not change");
}

void LevelChanger::FadeToNextLevel() {
    engine::SceneManager& scenes = world().scenes();
    int active = scenes.activeBuildIndex();
    if (active >= 0 && active + 1 < scenes.sceneCount()) FadeToLevel(active + 1);
}

void LevelChanger::OnFadeComplete() { world().scenes().load(levelToLoad); }

void LevelChanger::makeAlive() {
    if (engine::Animator* fade = animator.get()) fade->setBool("isDead", false);
    // By its build index, the same scene as by its name; a scene file outside
    // the build list, which has no name there, comes back too.
    world().scenes().reload();
}

}  // namespace game
