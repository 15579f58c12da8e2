#pragma once
// A menu scene of assets/ in a test world, tapped through scripted input on
// the default 540 x 960 screen as a player taps it: a tap goes to the middle
// of a control, and only after checking that nothing covers it there. Every
// tap is kept as a line of an input script, so that the command line can
// play the same taps again.
#include <string>

#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/presentation/presentation.h"
#include "support/test_world.h"

namespace testing_support {

class MenuScreen {
public:
    MenuScreen();

    // Loads a scene of the build list at once and runs its first frame.
    void open(const std::string& scene);
    // An entity by its path from the scene's roots: "Screen/Card3/UseButton".
    engine::Entity& at(const std::string& path) const;
    bool shown(const std::string& path) const { return at(path).activeInHierarchy(); }
    std::string text(const std::string& path) const;
    std::string activeScene() const;

    // Taps the middle of the entity's UI element and runs two frames; the tap
    // has to reach the button the entity belongs to.
    void tap(const std::string& path);
    // A tap at a screen point, whatever lies there.
    void tapAt(engine::Vec2 screen);
    // Where the middle of the entity's UI element is on the screen.
    engine::Vec2 screenPointOf(const engine::Entity& e) const;

    TestWorld t;
    engine::World& world = *t.world;
    engine::Presentation& presentation = engine::Presentation::of(world);
    std::string script;  // every tap so far
};

}  // namespace testing_support
