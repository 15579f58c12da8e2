#include "engine/presentation/window_pacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {
double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

#ifdef __EMSCRIPTEN__
// A page draws nothing while its script runs: the loop hands the page back
// to the browser until its next animation frame (which it skips while the
// page is hidden).
EM_ASYNC_JS(void, waitAnimationFrame, (), { await new Promise(resolve => requestAnimationFrame(resolve)); });
#endif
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
    sleepFor(last_ + period - nowSeconds());
    double now = nowSeconds();
    double elapsed = now - last_;
    last_ = now;
    return elapsed;
}

#ifdef __EMSCRIPTEN__
// At least one animation frame, however late the loop is; a frame that ends
// a millisecond early counts as on time.
void FramePacer::sleepFor(double seconds) {
    const double end = nowSeconds() + seconds - 0.001;
    do {
        waitAnimationFrame();
    } while (nowSeconds() < end);
}
#else
void FramePacer::sleepFor(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
#endif

}  // namespace engine
