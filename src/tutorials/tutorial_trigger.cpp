/*
 * One flag decides what an entry into the trigger area means: while it is set, the entering entity
 * is compared with the awaited one and a match completes the step; once it is clear, an entry asks
 * for the next scene.
 */
#include "tutorials/tutorial_trigger.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "progress/menu_ui.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<Tutorial_Trigger> Tutorial_Trigger::fields{
    Tutorial::commonFields(),
    {engine::field("m_IsCurrentTutorial", &Tutorial_Trigger::m_IsCurrentTutorial),
     engine::field("m_HiddenObject", &Tutorial_Trigger::m_HiddenObject),
     engine::field("HitTransform", &Tutorial_Trigger::HitTransform)}};

void Tutorial_Trigger::CheckIfHappening() {
    showTextImage(true);
    menu_ui::setShown(m_HiddenObject, true);
    m_IsCurrentTutorial = true;
}

void Tutorial_Trigger::onTriggerEnter(engine::Collider& other) {
    engine::Entity& entering = other.entity();
    // Tested before the entity is compared, so after completion the entry of any collider, not
    // just the awaited one, leads to the scene load.
    if (!m_IsCurrentTutorial) {
        loadSceneSoon("Tutorial2");
        return;
    }
    if (entering.ref() != HitTransform) {
        engine::logMessage("Tag Doesn't match");
        return;
    }
    engine::logMessage("Trigger with " + entering.name());
    menu_ui::setShown(m_HiddenObject, false);
    m_IsCurrentTutorial = false;
    showTextImage(false);
    CompleteTutorial();
}

}  // namespace game
