/*
 * Finds a component class's registration by a linear scan and runs the stored installers on a
 * given World in order.
 */
#include "engine/core/world_parts.h"

namespace engine {

const RegisteredType* WorldParts::componentType(std::type_index type) const {
    for (const RegisteredType* t : componentTypes_)
        if (t->type == type) return t;
    return nullptr;
}

void WorldParts::installSystems(World& world) const {
    for (Installer install : installers_) install(world);
}

}  // namespace engine
