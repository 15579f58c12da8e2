#pragma once
// A scripted player who keeps sending heroes onto the sugar pickups: every
// 1.5 s of real time it taps a hero, then the pickup nearest to it, the
// heroes taking turns. The taps go through the world's input queue as an
// input script, as a person's would.
#include <cstddef>
#include <string>

#include "play/taps.h"

namespace engine {
class World;
}

namespace play {

class PickupPlayer {
public:
    // Call once before each frame; gives an order when one is due.
    void play(engine::World& world);
    // Every tap given so far, as lines of an input script: the command line
    // plays the same battle again with them.
    const std::string& script() const { return taps_.script(); }

private:
    Taps taps_;
    double nextOrder_ = 0;  // real time of the world's clock
    size_t turn_ = 0;
};

}  // namespace play
