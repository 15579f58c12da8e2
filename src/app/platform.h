#pragma once
// What a run of the game has once and owns for its whole length: the log
// every line goes to and the sound output its worlds play through. Made in
// the run (the game's or the simulator's), before any world.
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace app {

struct Platform {
    engine::Log log;
    engine::AudioDevice audio;
};

}  // namespace app
