/*
 * Polls the input every frame while a flag is set; starting the step sets the flag and the first
 * accepted touch clears it.
 */
#include "tutorials/tutorial_touch.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/presentation/presentation.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<Tutorial_Touch> Tutorial_Touch::fields{
    Tutorial::commonFields(), {engine::field("m_IsCurrentTutorial", &Tutorial_Touch::m_IsCurrentTutorial)}};

void Tutorial_Touch::CheckIfHappening() {
    showTextImage(true);
    m_IsCurrentTutorial = true;
}

void Tutorial_Touch::onFrame() {
    if (!m_IsCurrentTutorial || !touchedThisFrame()) return;
    // Cleared before completion is reported, so a finger still held in the next frame does not
    // complete the step again.
    m_IsCurrentTutorial = false;
    showTextImage(false);
    CompleteTutorial();
}

bool Tutorial_Touch::touchedThisFrame() const {
    const engine::Input& input = engine::Presentation::of(world()).input();
    return input.touchCount() == 1 || input.pointerPressedThisFrame();
}

}  // namespace game
