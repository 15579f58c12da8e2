#pragma once
// The game's clocks. Kept in double precision so that exact boundaries (a
// double tap at exactly 0.3 s, a cooldown ending exactly now) land where a
// person expects; game code that computes in float converts explicitly.
#include <cstdint>

namespace engine {

// A running sum of many small steps, compensated (Neumaier) so that 120
// frames of 1/60 s make exactly 2 s instead of drifting a few ulps short.
class CompensatedSum {
public:
    void add(double x);
    double value() const { return sum_ + carry_; }

private:
    double sum_ = 0;
    double carry_ = 0;
};

class Clock {
public:
    static constexpr double kPhysicsStep = 0.02;  // seconds of game time per physics step
    static constexpr double kMaxFrameTime = 0.1;  // a stall never bursts into more than this

    double gameClock() const { return gameClock_.value(); }
    // Scaled seconds of this frame; inside a physics step, the fixed step.
    float frameTime() const { return inPhysicsStep_ ? static_cast<float>(kPhysicsStep) : frameTime_; }
    float unscaledFrameTime() const { return unscaledFrameTime_; }
    double realTime() const { return realTime_.value(); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t physicsStepCount() const { return physicsSteps_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Advances the clocks for a new frame of `realSeconds` (capped).
    void beginFrame(double realSeconds);
    // True while another fixed physics step is due in this frame.
    bool physicsStepDue() const;
    void beginPhysicsStep();
    void endPhysicsStep();

private:
    CompensatedSum gameClock_;
    CompensatedSum realTime_;
    float frameTime_ = 0;
    float unscaledFrameTime_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = 60;
    uint64_t frameCount_ = 0;
    uint64_t physicsSteps_ = 0;
    CompensatedSum physicsTime_;  // game time simulated by physics steps so far
    bool inPhysicsStep_ = false;
};

}  // namespace engine
