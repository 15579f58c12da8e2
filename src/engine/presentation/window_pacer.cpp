#include "engine/presentation/window_pacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {
namespace {
double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

int FramePacer::effectiveRate(int targetFrameRate, int displayRefreshRate) {
    int display = displayRefreshRate > 0 ? displayRefreshRate : 60;
    return targetFrameRate > 0 ? std::min(targetFrameRate, display) : display;
}

double FramePacer::waitNextFrame(int targetFrameRate, int displayRefreshRate) {
    double period = 1.0 / effectiveRate(targetFrameRate, displayRefreshRate);
    if (last_ < 0) {
        last_ = nowSeconds();
        return period;
    }
    double wait = last_ + period - nowSeconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    double now = nowSeconds();
    double elapsed = now - last_;
    last_ = now;
    return elapsed;
}

}  // namespace engine
