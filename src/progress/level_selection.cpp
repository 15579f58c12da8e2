/*
 * Works out at start whether a level button is open and won, paints it to match, and answers its
 * taps. The state is copied from the game status found by tag, so a later change in the status
 * does not reach the button by itself. Both press operations go through choose, which either
 * leaves the chosen level in the status and loads the given scene, or has a locked button shake
 * and say what opens it.
 */
#include "progress/level_selection.h"

#include "engine/data/fields.h"
#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_image.h"
#include "progress/game_status.h"
#include "progress/menu_message.h"
#include "progress/menu_ui.h"

namespace game {

namespace {

constexpr engine::Color kLockedTint{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kWonTint{221 / 255.0f, 163 / 255.0f, 32 / 255.0f, 1};

GameStatus* statusOf(const engine::EntityRef& holder) {
    engine::Entity* e = holder.get();
    return e ? e->getComponent<GameStatus>() : nullptr;
}

}  // namespace

const engine::FieldTable<LevelSelection> LevelSelection::fields{
    engine::field("lockImage", &LevelSelection::lockImage),
    engine::field("levelId", &LevelSelection::levelId),
    engine::field("starsOfLevel", &LevelSelection::starsOfLevel),
    engine::operation("PressSelection", &LevelSelection::PressSelection),
    engine::operation("ToturialPressSelection", &LevelSelection::ToturialPressSelection),
    engine::operation("UpdateLevelImage", &LevelSelection::UpdateLevelImage),
    engine::operation("unPress", &LevelSelection::unPress),
};

bool LevelSelection::isUnlocked(const GameStatus& status, int levelId) {
    if (levelId == 1) return true;
    // The status keeps one place more than there are levels: no level 11 opens.
    if (levelId < 2 || levelId > kLevelCount) return false;
    // The win looked up is the previous level's, the threshold this level's own, and it is
    // compared with the player level despite its name. Level 4 needs levelsPlayed[2] to be 1 and
    // xpLevel to be at least starsToUnlock[3].
    return status.levelsPlayed[levelId - 2] == 1 && status.xpLevel >= status.starsToUnlock[levelId - 1];
}

engine::Phrase LevelSelection::whatOpens(const GameStatus& status, int levelId) {
    if (isUnlocked(status, levelId) || levelId < 2 || levelId > kLevelCount) return {};
    const bool previousWon = status.levelsPlayed[levelId - 2] == 1;
    const int needed = status.starsToUnlock[levelId - 1];
    const bool levelReached = status.xpLevel >= needed;
    if (!levelReached && previousWon) return {"@level.needs_player_level", {{"level", needed}}};
    // Open levels have already returned, so a reached player level here means that only the
    // previous win is missing. What is left for the last line is the case where both are missing.
    if (levelReached) return {"@level.win_first", {{"previous", levelId - 1}}};
    return {"@level.win_first_and_level", {{"previous", levelId - 1}, {"level", needed}}};
}

void LevelSelection::onStart() {
    // Taken before any shake can move the button, because the swings and the return to rest are
    // both measured from it.
    placed_ = entity().localPosition();
    engine::Entity* holder = world().findWithTag("GameStatus");
    gs = holder ? holder->ref() : engine::EntityRef{};
    // Read before UpdateLevelImage tints the image; afterwards the authored colour could no longer
    // be told from the grey or gold.
    if (auto* image = entity().getComponent<engine::UIImage>()) regularColor_ = image->color;
    GameStatus* status = statusOf(gs);
    if (!status) {
        engine::logError("LevelSelection on " + entity().name() + ": no game status; the level stays locked");
        UpdateLevelImage();
        return;
    }
    unlocked = isUnlocked(*status, levelId);
    int index = levelId - 1;
    if (index >= 0 && index < static_cast<int>(status->levelsPlayed.size()) && status->levelsPlayed[index] == 1) {
        played = true;
        starsEarned = status->starsInLevels[index];
    }
    UpdateLevelImage();
}

void LevelSelection::UpdateLevelImage() {
    auto* image = entity().getComponent<engine::UIImage>();
    engine::Entity* lock = lockImage.entity.get();
    if (!unlocked) {
        if (lock) lock->setActive(true);
        if (image) image->setColor(kLockedTint);
        return;
    }
    if (played) {
        if (image) image->setColor(kWonTint);
        // The marks are hidden from the front of the list: 2 stars hide marks 0 and 1 and leave
        // the third. A count outside 1 to 3 hides none.
        int hidden = starsEarned >= 1 && starsEarned <= 3 ? starsEarned : 0;
        for (int i = 0; i < hidden && i < static_cast<int>(starsOfLevel.size()); ++i)
            menu_ui::setShown(starsOfLevel[i], false);
    } else if (image) {
        image->setColor(regularColor_);
    }
    if (lock) lock->setActive(false);
}

void LevelSelection::PressSelection(int levelidx) { choose(levelidx, "ChooseHeroes"); }

void LevelSelection::ToturialPressSelection(int levelidx) { choose(levelidx, "TutorialChooseHeroes"); }

void LevelSelection::choose(int levelidx, const char* scene) {
    GameStatus* status = statusOf(gs);
    if (!unlocked) answerLockedTap();
    if (!unlocked || !status) return;
    // The choice is stored before the load so that the next scene can find it in the status.
    status->lastLevelCosen = levelidx;
    status->isToLevel = 1;
    world().scenes().load(scene);
}

void LevelSelection::unPress() {}

void LevelSelection::answerLockedTap() {
    // Two shakes running at once would both set the position each frame, so the earlier one ends
    // first.
    stopRoutine(shaking_);
    shaking_ = startRoutine(shake(), "shake");
    GameStatus* status = statusOf(gs);
    auto* message = world().findComponent<MenuMessage>();
    engine::Phrase answer = status ? whatOpens(*status, levelId) : engine::Phrase{};
    // With no status or no message line in the scene, the shake is the whole answer.
    if (message && !answer.text.empty()) message->show(std::move(answer.text), std::move(answer.args));
}

// A few swings that die away, always from where the button stands: a second
// tap during a shake starts it again from there, not from a swung-out place.
engine::Routine LevelSelection::shake() {
    const engine::Clock& clock = world().clock();
    const double start = clock.realTime();
    // The sine makes four full swings in kShakeSeconds while the fade falls evenly from 1 to 0. At
    // t = 0.025 the sine is at its first peak and the fade is 0.9375, which puts the button about
    // 8.4 to the right.
    for (double t = 0; t < kShakeSeconds; t = clock.realTime() - start) {
        const double fade = 1 - t / kShakeSeconds;
        const double swing = std::sin(t / kShakeSeconds * 4 * 2 * std::numbers::pi);
        entity().setLocalPosition(placed_ + engine::Vec3{static_cast<float>(kShakeWidth * fade * swing), 0, 0});
        co_await engine::NextFrame{};
    }
    // The last frame of the loop can leave the button off its place, so the rest position is set
    // outright.
    entity().setLocalPosition(placed_);
}

}  // namespace game
