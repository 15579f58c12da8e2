/*
 * One program-wide counter numbers the types for every store, from 0.
 */
#include "engine/core/instances.h"

namespace engine {

size_t Instances::nextSlot() {
    static size_t count = 0;
    return count++;
}

}  // namespace engine
