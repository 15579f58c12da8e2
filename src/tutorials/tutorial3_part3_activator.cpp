/*
 * Passes a trigger entry up the entity tree to the Tutorial3 that owns the parts.
 */
#include "tutorials/tutorial3_part3_activator.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "tutorials/tutorial3.h"

namespace game {

const engine::FieldTable<Tutorial3_Part3_Activator> Tutorial3_Part3_Activator::fields{};

void Tutorial3_Part3_Activator::onTriggerEnter(engine::Collider& /*other*/) {
    // The search starts at the parent, so a Tutorial3 on this same entity is not considered.
    engine::Entity* above = entity().parent();
    if (Tutorial3* tutorial = above ? above->getComponentInParent<Tutorial3>() : nullptr) tutorial->loadPart3();
    else engine::logError("Tutorial3_Part3_Activator on " + entity().name() + ": no Tutorial3 above it");
}

}  // namespace game
