/*
 * Turns world points and control paths into taps on a running tutorial scene and then runs frames
 * until their effect can be checked. Unit taps go through ground taps, and attacks add a timed
 * wait. A single attack expects a hero to be selected already, while the guards' routine selects
 * each one by its icon.
 */
#include "tutorials/tutorial_player.h"

#include "engine/render/camera.h"
#include "engine/ui/ui_text.h"
#include "tutorials/tutorial_manager.h"

namespace testing_support {

namespace {
constexpr double kTapSettles = 0.4;  // a single tap is reported 0.3 s of real time after the press
}

void TutorialPlayer::tapWorld(engine::Vec2 at) {
    tapAt(engine::Camera::main()->worldToScreen({at.x, at.y, 0}));
    t.runSeconds(kTapSettles);
}

void TutorialPlayer::tapUnit(const std::string& path) { tapWorld(this->at(path).position().xy()); }

void TutorialPlayer::tapControl(const std::string& path) {
    tap(path);
    t.runSeconds(kTapSettles);
}

bool TutorialPlayer::runUntil(const std::function<bool()>& done, double seconds) {
    const double giveUp = world.clock().realTime() + seconds;
    while (!done()) {
        // The condition is asked before the clock, so one that already holds succeeds without a
        // frame.
        if (world.clock().realTime() >= giveUp) return false;
        t.run(1);
    }
    return true;
}

std::string TutorialPlayer::explanation() const {
    game::TutorialManager* manager = game::TutorialManager::Instance(world);
    engine::UIText* shown = manager ? manager->ExplanationText() : nullptr;
    return shown ? shown->shownText() : "";
}

bool TutorialPlayer::defeat(const std::string& enemy, double seconds) {
    tapUnit(enemy);
    return runUntil([&] { return !shown(enemy); }, seconds);
}

bool TutorialPlayer::defeatTheGuards() {
    for (const char* guard : {"Part3/Guard2", "Part3/Guard1"}) {
        for (const char* icon : {"HeroIcon 0", "HeroIcon 1", "HeroIcon 2"}) {
            // A guard may fall while the others are still being sent; its point is then no longer
            // tapped.
            if (!shown(guard)) break;
            tapControl(std::string("BattleManager/UIManager/") + icon);
            tapUnit(guard);
        }
        if (!runUntil([&] { return !shown(guard); }, 20)) return false;
    }
    return true;
}

}  // namespace testing_support
