// Frame pacing of window runs: the target rate capped by the display's, and
// waiting by sleeping, not by spinning a core.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>

#include "engine/presentation/window_pacer.h"

using engine::FramePacer;

namespace {

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

TEST(FramePacing, TheTargetRateIsCappedByTheDisplay) {
    struct Case {
        int target, display, expected;
    };
    const Case cases[] = {
        {300, 60, 60},   // a component asks for more than the display shows
        {30, 60, 30},    // a lower target is kept
        {0, 144, 144},   // no target: the display's rate
        {300, 0, 60},    // an unknown display rate counts as 60
        {-1, 0, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::effectiveRate(c.target, c.display), c.expected) << c.target << " on " << c.display;
}

TEST(FramePacing, WaitingForTheNextFrameSleeps) {
    FramePacer pacer;
    pacer.waitNextFrame(50, 60);
    double cpuBefore = processCpuSeconds();
    auto wallBefore = std::chrono::steady_clock::now();
    double measured = 0;
    for (int i = 0; i < 5; ++i) measured += pacer.waitNextFrame(50, 60);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    EXPECT_GE(measured, 5 * 0.02 - 1e-3) << "five frames at 50 a second";
    EXPECT_LT(processCpuSeconds() - cpuBefore, wall / 2) << "a busy wait would burn the whole time";
}
