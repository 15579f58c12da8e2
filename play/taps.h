#pragma once
// Taps as a finger gives them: at a point of the screen, through the world's
// input queue, so that the game cannot tell them from a person's. The
// scripted players give every order through one of these; each tap is also
// kept as a line of an input script, which the command line plays again
// (`--input FILE`).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class World;
}

namespace play {

class Taps {
public:
    // A tap at frame `frame` on the screen point where the main camera shows
    // the field's `point`, moved by `offPx` screen pixels (a finger's slip);
    // nothing without a camera.
    void onField(engine::World& world, uint64_t frame, engine::Vec2 point, engine::Vec2 offPx = {});
    // Every tap given so far.
    const std::string& script() const { return script_; }

    // Seconds from a tap on a hero to the tap on its target: a single tap
    // is reported 0.3 s after it, so the selection is in by then.
    static constexpr double kTapToOrder = 25.0 / 60;

    // Frames that `seconds` of real time take at the world's frame time (at
    // least one): a single tap is reported 0.3 s of real time after it,
    // however fast the display draws.
    static uint64_t framesIn(engine::World& world, double seconds);

private:
    struct Due {
        uint64_t frame = 0;
        std::string line;
    };

    std::string script_;
    // Taps not yet delivered: a new script replaces the queue's, so it
    // carries them along.
    std::vector<Due> due_;
};

}  // namespace play
