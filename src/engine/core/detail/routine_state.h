#pragma once
// The scheduler's record of one started routine (engine-internal).
#include <cstdint>
#include <string>

#include "engine/core/routine.h"

namespace engine {

struct RoutineState {
    uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;  // routines end before their owner is freed
    // Links of the owner's list of routines (see Component::firstRoutine_).
    RoutineState* previousOfOwner = nullptr;
    RoutineState* nextOfOwner = nullptr;
    std::string name;
    WaitCondition wait;
    int running = 0;  // > 0 while its step is on the call stack
    bool stopRequested = false;
    bool done = false;
};

}  // namespace engine
