#include "platform/clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(double realSeconds) {
    double dt = std::clamp(realSeconds, 0.0, kMaxFrameTime);
    ++frameCount_;
    realTime_ += dt;
    unscaledFrameTime_ = static_cast<float>(dt);
    double scaled = dt * timeScale_;
    frameTime_ = static_cast<float>(scaled);
    gameClock_ += scaled;
}

// A small tolerance keeps steps from slipping a frame through rounding of
// sums of frame times (0.02 after 1/60 + 1/60 - ...).
bool Clock::physicsStepDue() const { return physicsTime_ + kPhysicsStep <= gameClock_ + 1e-9; }

void Clock::beginPhysicsStep() {
    inPhysicsStep_ = true;
    ++physicsSteps_;
    physicsTime_ += kPhysicsStep;
}

void Clock::endPhysicsStep() { inPhysicsStep_ = false; }

}  // namespace engine
