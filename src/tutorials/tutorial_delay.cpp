/*
 * Splits completion over two hooks: one arms the flag, the next frame uses it up.
 */
#include "tutorials/tutorial_delay.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<Tutorial_Delay> Tutorial_Delay::fields{
    Tutorial::commonFields(),
    {engine::field("m_IsCurrentTutorial", &Tutorial_Delay::m_IsCurrentTutorial),
     engine::field("m_DelayTime", &Tutorial_Delay::m_DelayTime)}};

void Tutorial_Delay::CheckIfHappening() {
    showTextImage(true);
    m_IsCurrentTutorial = true;
}

void Tutorial_Delay::onFrame() {
    if (!m_IsCurrentTutorial) return;
    m_IsCurrentTutorial = false;
    // The base's check against the manager's current step keeps the initially set flag from
    // advancing another step.
    CompleteTutorial();
}

}  // namespace game
