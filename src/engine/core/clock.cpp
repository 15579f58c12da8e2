#include "engine/core/clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CompensatedSum::add(double x) {
    const double t = sum_ + x;
    carry_ += std::abs(sum_) >= std::abs(x) ? (sum_ - t) + x : (x - t) + sum_;
    sum_ = t;
}

void Clock::beginFrame(double realSeconds) {
    double dt = std::clamp(realSeconds, 0.0, kMaxFrameTime);
    ++frameCount_;
    realTime_.add(dt);
    unscaledFrameTime_ = static_cast<float>(dt);
    double scaled = dt * timeScale_;
    frameTime_ = static_cast<float>(scaled);
    gameClock_.add(scaled);
}

// A small tolerance keeps steps from slipping a frame through rounding of
// sums of frame times (0.02 after 1/60 + 1/60 - ...).
bool Clock::physicsStepDue() const { return physicsTime_.value() + kPhysicsStep <= gameClock_.value() + 1e-9; }

void Clock::beginPhysicsStep() {
    inPhysicsStep_ = true;
    ++physicsSteps_;
    physicsTime_.add(kPhysicsStep);
}

void Clock::endPhysicsStep() { inPhysicsStep_ = false; }

}  // namespace engine
