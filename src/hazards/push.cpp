#include "hazards/push.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

const engine::FieldTable<push> push::fields{engine::field("direction", &push::direction)};

// Stay reports come inside the physics step, where the frame time is the step's.
void push::onTriggerStay(engine::Collider& other) {
    engine::Entity& pushed = other.entity();
    pushed.setPosition(pushed.position() + direction * world().clock().frameTime());
}

}  // namespace game
