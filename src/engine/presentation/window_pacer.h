#pragma once
// Frame pacing of a window run: sleeps until the next frame is due at the
// target frame rate, capped by the display's refresh rate, so the game never
// spins a core (a phone's battery) waiting for the next frame. Vsync, where
// the renderer has it, waits on top of this at the present.
namespace engine {

class FramePacer {
public:
    // Frames a second that a target gets: 0 or less asks for the display's
    // rate; a display rate of 0 (unknown) counts as 60.
    static int effectiveRate(int targetFrameRate, int displayRefreshRate);
    // Waits for the next frame; returns the real seconds since the previous one.
    double waitNextFrame(int targetFrameRate, int displayRefreshRate);

private:
    // The browser build's waits are its page's animation frames.
    static void sleepFor(double seconds);
    double last_ = -1;  // seconds on the performance counter
};

}  // namespace engine
