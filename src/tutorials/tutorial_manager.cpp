/*
 * Runs a chain of steps by number: the start looks up step 0, and each completion looks up the
 * current number plus one. A step that is found is stored, its text shown and its check started;
 * when none is found, the closing text and the scene fade follow. The stored step is the only
 * record of progress.
 */
#include "tutorials/tutorial_manager.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_text.h"
#include "progress/level_changer.h"
#include "tutorials/tutorial.h"

namespace game {

const engine::FieldTable<TutorialManager> TutorialManager::fields{
    engine::field("m_TutorialList", &TutorialManager::m_TutorialList),
    engine::field("m_ExplanationText", &TutorialManager::m_ExplanationText),
    engine::field("m_LevelChanger", &TutorialManager::m_LevelChanger)};

TutorialManager* TutorialManager::Instance(engine::World& world) {
    engine::Ref<TutorialManager>& known = world.instance<engine::Ref<TutorialManager>>();
    if (TutorialManager* manager = known.get()) return manager;
    TutorialManager* manager = world.findComponent<TutorialManager>();
    if (!manager) engine::logMessage("There is no TutManager!");
    // A failed search is stored too, so the next call searches, and logs, again.
    known = engine::refTo(manager);
    return manager;
}

void TutorialManager::onStart() { SetNextTutorial(0); }

void TutorialManager::SetNextTutorial(int i_CurrentOrder) {
    Tutorial* step = GetTutorialById(i_CurrentOrder);
    // Stored before the step starts, because CompletedTutorial reads it and would need it if the
    // step finished at once.
    m_CurrentTutorial = engine::refTo(step);
    if (!step) {
        CompletedAllTutorials();
        return;
    }
    showText(step->ExplanationText());
    step->CheckIfHappening();
}

void TutorialManager::CompletedTutorial() {
    // Numbers must have no gaps: with steps 0, 1 and 3, completing 1 looks up 2, finds none and
    // ends the sequence before 3.
    if (Tutorial* current = CurrentTutorial()) SetNextTutorial(current->Id() + 1);
}

void TutorialManager::CompletedAllTutorials() {
    showText(k_CompletedAllTutorials);
    if (LevelChanger* changer = m_LevelChanger.get()) changer->FadeToNextLevel();
    else engine::logError("TutorialManager on " + entity().name() + ": no LevelChanger to fade to the next scene");
}

Tutorial* TutorialManager::GetTutorialById(int i_RequestedId) const {
    Tutorial* found = nullptr;
    // No early exit, so the later of two entries with one number wins; entries whose step is gone
    // are skipped.
    for (const engine::Ref<Tutorial>& entry : m_TutorialList)
        if (Tutorial* step = entry.get(); step && step->Id() == i_RequestedId) found = step;
    return found;
}

Tutorial* TutorialManager::CurrentTutorial() const { return m_CurrentTutorial.get(); }

engine::UIText* TutorialManager::ExplanationText() const { return m_ExplanationText.get(); }

void TutorialManager::addTutorial(Tutorial& step) { m_TutorialList.push_back(engine::refTo(&step)); }

void TutorialManager::showText(const std::string& text) const {
    if (engine::UIText* shown = m_ExplanationText.get()) shown->setText(text);
}

}  // namespace game
