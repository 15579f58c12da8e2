#pragma once
// A tutorial scene of assets/ in a test world, played by taps as a new player
// plays it: on the controls, on units and on the ground. Every tap is kept as
// a line of an input script (MenuScreen's), for the command line.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "progress/menu_screen.h"

namespace testing_support {

class TutorialPlayer : public MenuScreen {
public:
    // A tap on the ground or a unit at a world point, then long enough for
    // the pointer input to tell it from a double tap.
    void tapWorld(engine::Vec2 at);
    void tapUnit(const std::string& path);
    // A tap on a control, then the same wait.
    void tapControl(const std::string& path);
    // Runs frames until `done` or `seconds` of real time; true when done.
    bool runUntil(const std::function<bool()>& done, double seconds);
    // The text the scene's tutorial panel shows.
    std::string explanation() const;
    // Orders the selected hero onto the enemy and waits for it to fall.
    bool defeat(const std::string& enemy, double seconds);
    // Sends every hero of the HUD, one icon after the other, onto each guard
    // of the third tutorial until both are down.
    bool defeatTheGuards();
};

}  // namespace testing_support
