#pragma once
// A scripted player who keeps sending heroes onto the sugar pickups: every
// 1.5 s of real time it taps a hero, then the pickup nearest to it, the
// heroes taking turns. The taps go through the world's input queue as an
// input script, as a person's would.
#include <cstddef>

namespace engine {
class World;
}

namespace play {

class PickupPlayer {
public:
    // Call once before each frame; gives an order when one is due.
    void play(engine::World& world);

private:
    double nextOrder_ = 0;  // real time of the world's clock
    size_t turn_ = 0;
};

}  // namespace play
