/*
 * Gives the step types their common ground: entry in the manager's sequence, a guarded way to
 * complete, the explanation bubble and a delayed scene change.
 */
#include "tutorials/tutorial.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "progress/menu_ui.h"
#include "tutorials/tutorial_manager.h"

namespace game {

namespace {
constexpr double kSceneChangeDelay = 3;  // seconds of game time
}

// A function, not a static table: the step types build their own static tables from it in other
// source files, and the order in which statics of different files are initialised is not fixed.
engine::FieldTable<Tutorial> Tutorial::commonFields() {
    return {engine::field("m_TextImage", &Tutorial::m_TextImage), engine::field("m_Id", &Tutorial::m_Id),
            engine::field("m_ExplanationText", &Tutorial::m_ExplanationText)};
}

void Tutorial::onCreate() {
    if (TutorialManager* manager = TutorialManager::Instance(world())) manager->addTutorial(*this);
}

void Tutorial::CompleteTutorial() {
    TutorialManager* manager = TutorialManager::Instance(world());
    if (manager && manager->CurrentTutorial() == this) manager->CompletedTutorial();
}

void Tutorial::showTextImage(bool shown) const { menu_ui::setShown(m_TextImage, shown); }

void Tutorial::loadSceneSoon(std::string scene) { startRoutine(yayThenLoad(std::move(scene)), "loadSceneSoon"); }

// The name is taken by value so that the routine owns it across the wait; the caller's string may
// be gone by then.
engine::Routine Tutorial::yayThenLoad(std::string scene) {
    engine::logMessage("YAY");
    co_await engine::WaitSeconds{kSceneChangeDelay};
    world().scenes().load(scene);
}

}  // namespace game
