#include "tutorials/tutorial_score.h"

#include "ai/ai_orders.h"
#include "battle/control_points_manager.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "objectives/sugar_manager.h"
#include "progress/menu_ui.h"
#include "units/hero_unit.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<Tutorial_Score> Tutorial_Score::fields{
    Tutorial::commonFields(),
    {engine::field("m_ShownObject", &Tutorial_Score::m_ShownObject), engine::field("m_Walker", &Tutorial_Score::m_Walker),
     engine::field("m_WalkTo", &Tutorial_Score::m_WalkTo)}};

void Tutorial_Score::onStart() {
    engine::Entity* holder = world().findWithTag("SugarManager");
    SugarManager* sugar = holder ? holder->getComponent<SugarManager>() : nullptr;
    if (!sugar) {
        engine::logError("Tutorial_Score on " + entity().name() + ": no SugarManager in the scene; the step cannot complete");
        return;
    }
    sugar_ = engine::refTo(sugar);
    sugar->OnScoreChange.subscribe(this, &Tutorial_Score::onScoreChange);
}

void Tutorial_Score::CheckIfHappening() {
    showTextImage(true);
    menu_ui::setShown(m_ShownObject, true);
    m_IsCurrentTutorial = true;
    if (SugarManager* sugar = sugar_.get()) scoreWhenCurrent_ = sugar->windMill;
    if (m_Walker) startRoutine(sendTheWalker(), "sendTheWalker");
}

// A unit shown just now starts before its first frame: the order waits for it.
engine::Routine Tutorial_Score::sendTheWalker() {
    co_await engine::NextFrame{};
    HeroUnit* walker = engine::componentOf<HeroUnit>(m_Walker);
    const engine::Entity* to = m_WalkTo.get();
    engine::Ref<ControlPointsManager> pool = findControlPointsManager(world(), "Tutorial_Score on " + entity().name());
    if (!walker || !to) {
        engine::logError("Tutorial_Score on " + entity().name() + ": m_Walker needs a unit and m_WalkTo a place");
    } else if (ControlPointsManager* points = pool.get()) {
        points->CommandGoTo(*walker, to->position().xy(), true);
    }
}

// A step made current by the change that completed the step before it hears
// that same change next in the event's list: it waits for a new score.
void Tutorial_Score::onScoreChange(float newScore) {
    if (!m_IsCurrentTutorial || newScore == scoreWhenCurrent_) return;
    m_IsCurrentTutorial = false;
    showTextImage(false);
    CompleteTutorial();
}

}  // namespace game
