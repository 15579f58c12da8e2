/*
 * Passes a component's requests on to its entity and world; the world is reached through
 * `entity_`, so the component must be attached before these calls.
 */
#include "engine/core/component.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/core/world_access.h"
#include "engine/core/world_parts.h"

namespace engine {

EntityRef Component::entityRef() const { return entity_->ref(); }

World& Component::world() const { return entity_->world(); }

void Component::setEnabled(bool enabled) { WorldAccess::setComponentEnabled(world(), *this, enabled); }

// An enabled component still gives false while its entity is inactive in the hierarchy.
bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && entity_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine, std::string_view name) {
    return world().startRoutine(*this, std::move(routine), name);
}

void Component::stopRoutine(RoutineHandle routine) { world().stopRoutine(routine); }

void Component::stopRoutines() { world().stopRoutines(*this); }

void Component::stopRoutines(std::string_view name) { world().stopRoutines(*this, name); }

// The view points into the registered type's name, so it must not outlive that type.
std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : "Component"; }

}  // namespace engine
