/*
 * Finds entities of a loaded scene by path, reads their labels and taps them through scripted
 * input. A path leads to an entity, its laid-out rectangle gives the point, and the point becomes
 * a script line for the next frame. A tap by path first asks which button lies on top there and
 * records a test failure if it is another one, but still plays the tap. A scene has to be loaded
 * before paths can be found.
 */
#include "progress/menu_screen.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_text.h"

namespace testing_support {

namespace {

std::string pathOf(const engine::Entity& e) { return e.parent() ? pathOf(*e.parent()) + "/" + e.name() : e.name(); }

}  // namespace

MenuScreen::MenuScreen() { world.scenes().readBuildList(); }

void MenuScreen::open(const std::string& scene) {
    world.scenes().loadNow(scene);
    t.run(1);
}

engine::Entity& MenuScreen::at(const std::string& path) const {
    size_t slash = path.find('/');
    engine::Entity* root = nullptr;
    // If several roots share the name, the last one listed wins.
    for (engine::Entity* e : world.allEntities())
        if (!e->parent() && e->name() == path.substr(0, slash)) root = e;
    // Without a slash the whole path is the root's name, and the root itself is the answer.
    engine::Entity* found = root && slash != std::string::npos ? root->childByName(path.substr(slash + 1)) : root;
    if (!found) throw std::runtime_error("no entity " + path + " in " + activeScene());
    return *found;
}

std::string MenuScreen::text(const std::string& path) const {
    auto* label = at(path).getComponentInChildren<engine::UIText>();
    // An entity without a label reads as empty text, while a missing entity throws in at().
    return label ? label->shownText() : "";
}

std::string MenuScreen::activeScene() const { return world.scenes().activeName(); }

engine::Vec2 MenuScreen::screenPointOf(const engine::Entity& e) const {
    auto* element = e.getComponent<engine::UIElement>();
    if (!element || !element->canvas()) throw std::runtime_error(e.name() + " is no UI element on a canvas");
    // Where the element lies as the engine lays it out: anchor, pivot and the canvas's scale.
    std::optional<engine::UIPlacement> at = element->placement(presentation.viewport(), nullptr);
    if (!at) throw std::runtime_error(e.name() + " has no place on the screen");
    return {at->rect.x + at->rect.w / 2, at->rect.y + at->rect.h / 2};
}

void MenuScreen::tap(const std::string& path) {
    engine::Entity& control = at(path);
    engine::Vec2 p = screenPointOf(control);
    // The button the tap reaches has to be the control's own.
    auto hits = presentation.raycastUI(p);
    // The topmost hit may be a part of the button, such as its caption, so the button is looked
    // for upwards from it.
    auto* reached = hits.empty() ? nullptr : hits.front()->entity().getComponentInParent<engine::Button>();
    if (!reached || reached != control.getComponentInParent<engine::Button>())
        ADD_FAILURE() << "a tap on " << path << " lands on " << (hits.empty() ? "nothing" : pathOf(hits.front()->entity()));
    tapAt(p);
}

void MenuScreen::tapAt(engine::Vec2 p) {
    // At frame count 10 the line says frame 11, which the two frames run below take in.
    std::string line = fmt::format(R"({{"frame": {}, "pointer": "tap", "x": {}, "y": {}}})",
                                   world.clock().frameCount() + 1, p.x, p.y) + "\n";
    script += line;
    // Plays the new line alone; script keeps them all.
    presentation.playScript(engine::InputScript::parse(line, "taps"));
    t.run(2);
}

}  // namespace testing_support
