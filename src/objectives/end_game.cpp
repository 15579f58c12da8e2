/*
 * Settles a battle once, from the start hook: it fills in unauthored references, stops game time,
 * reads the score and takes the win or the loss branch. A win lights its stars first, because the
 * star count then decides both the coins and the level's record, and one save writes the two
 * together. The next-level control is set last, since its unlock check reads the game status that
 * a win has just changed. A missing battle manager, game status or level data is logged, and the
 * outcome is still decided.
 */
#include "objectives/end_game.h"

#include <algorithm>
#include <string>

#include "engine/data/fields.h"
#include "objectives/sugar_manager.h"
#include "objectives/timer_countdown.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/ui/ui_text.h"
#include "progress/level_selection.h"
#include "engine/core/world.h"
#include "sound/sound_manager.h"

namespace game {

namespace {

// Both bounds are inclusive: 74 gives one star, 75 gives two, 89 still two and 90 three.
constexpr int kTwoStarScore = 75;
constexpr int kThreeStarScore = 90;

// An empty or expired reference is passed over, so a panel may leave out any part it does not use.
void setActive(const engine::EntityRef& ref, bool active) {
    if (engine::Entity* e = ref.get()) e->setActive(active);
}

engine::EntityRef refOf(const engine::Entity* e) { return e ? e->ref() : engine::EntityRef{}; }

}  // namespace

const engine::FieldTable<EndGame> EndGame::fields{
    engine::field("tc", &EndGame::tc),
    engine::field("bm", &EndGame::bm),
    engine::field("gsObject", &EndGame::gsObject),
    engine::field("levelData", &EndGame::levelData),
    engine::field("endPanel", &EndGame::endPanel),
    engine::field("wonTitle", &EndGame::wonTitle),
    engine::field("lostTitle", &EndGame::lostTitle),
    engine::field("wonMes", &EndGame::wonMes),
    engine::field("lostMes", &EndGame::lostMes),
    engine::field("youGot", &EndGame::youGot),
    engine::field("youGotCoin", &EndGame::youGotCoin),
    engine::field("youGotXp", &EndGame::youGotXp),
    engine::field("coinsDisplay", &EndGame::coinsDisplay),
    engine::field("xpDisplay", &EndGame::xpDisplay),
    engine::field("restartButton", &EndGame::restartButton),
    engine::field("nextButton", &EndGame::nextButton),
    engine::field("goldStar1", &EndGame::goldStar1),
    engine::field("goldStar2", &EndGame::goldStar2),
    engine::field("goldStar3", &EndGame::goldStar3),
};

// Goes through allEntities because the panel is still inactive when others ask for it. The first
// match is returned, or null when no entity carries the component.
EndGame* EndGame::findIn(const engine::World& world) {
    for (engine::Entity* e : world.allEntities())
        if (auto* end = e->getComponent<EndGame>()) return end;
    return nullptr;
}

// Each reference is replaced only while it is empty, so authored ones win. A search that finds
// nothing leaves the reference empty, and the code that uses it later copes with that.
void EndGame::findUnauthoredReferences() {
    if (!gsObject) gsObject = refOf(world().findWithTag("GameStatus"));
    if (!bm) bm = refOf(world().findByName("BattleManager"));
    auto* timer = world().findComponent<TimerCountdown>();
    if (!tc && timer) tc = timer->entityRef();
}

// The references have to be resolved first: gs comes from gsObject, readScore goes through bm and
// timeIsUp through tc.
void EndGame::onStart() {
    findUnauthoredReferences();
    gs = engine::refTo(engine::componentOf<GameStatus>(gsObject));
    // Without level data levelId stays 0, which also keeps the next level's control hidden.
    if (levelData)
        levelId = levelData->getlevelId();
    else
        engine::logError("EndGame on " + entity().name() + ": no level data; a win pays no coins");

    world().clock().setTimeScale(0);
    int score = static_cast<int>(readScore());  // truncated toward zero: -0.5 counts 0, a win
    if (timeIsUp())
        endTimeGame(score);
    else
        endScoreGame(score);
    // Has to follow the decision, because wonMessage may just have recorded the win that opens the
    // next level. It runs after a loss as well, so a level opened by an earlier win stays
    // reachable.
    setActive(nextButton, nextLevelOpen());
}

// A levelId of 0 means no level was read and answers false, as does a missing game status. With
// levelId 3 the question is whether level 4 is unlocked.
bool EndGame::nextLevelOpen() const {
    const GameStatus* status = gs.get();
    return status && levelId > 0 && LevelSelection::isUnlocked(*status, levelId + 1);
}

// Tries the battle manager, then the pickups' manager, then settles for 0, which the later test
// treats as a win with one star.
float EndGame::readScore() const {
    if (auto* source = engine::componentOf<GameScoreSource>(bm)) return source->currentGameScore();
    // The battle manager only mirrors the pickups' score, so theirs is the same number.
    engine::Entity* sugar = world().findWithTag("SugarManager");
    if (auto* pickups = sugar ? sugar->getComponent<SugarManager>() : nullptr) {
        engine::logError("EndGame on " + entity().name() + ": no battle manager score; taking the pickups' score");
        return pickups->windMill;
    }
    engine::logError("EndGame on " + entity().name() + ": no score anywhere; it counts 0");
    return 0;
}

// Exactly 0 seconds left counts as up. With no countdown the answer is false, and the end is
// handled as a score end.
bool EndGame::timeIsUp() const {
    auto* countdown = engine::componentOf<TimerCountdown>(tc);
    return countdown && countdown->secondsLeft <= 0;
}

// The two ends decide alike; they differ only in what opened the panel.
void EndGame::endTimeGame(int score) { score < 0 ? lostMessage() : wonMessage(score); }
void EndGame::endScoreGame(int score) { endTimeGame(score); }

// Stars add up step by step: a score of 80 lights the first two, leaves stars_ at 2 and does not
// touch goldStar3. Unlike a loss, a win also hides the restart button.
void EndGame::wonMessage(int score) {
    outcome_ = MatchOutcome::Won;
    setActive(endPanel, true);
    setActive(wonTitle, true);
    setActive(wonMes, true);
    SoundManager::PlaySoundOrLog(world(), Sound::Win, "No SoundManager to play the win");
    setActive(restartButton, false);

    setActive(goldStar1, true);
    stars_ = 1;
    if (score >= kTwoStarScore) {
        setActive(goldStar2, true);
        stars_ = 2;
    }
    if (score >= kThreeStarScore) {
        setActive(goldStar3, true);
        stars_ = 3;
    }

    // Needs the final stars_, which selects the reward: with the default table two stars pay 600.
    int reward = levelData ? levelData->getCoinsReward(stars_) : 0;
    if (GameStatus* status = gs.get()) {
        // The record and the coins both change before the single save, so a saved game holds
        // either both or neither.
        recordWin(*status);
        status->coins += reward;
        status->save();
    } else {
        engine::logError("EndGame on " + entity().name() + ": no game status; the win is not recorded");
    }
    if (auto* text = engine::componentOf<engine::UIText>(coinsDisplay)) text->setText(std::to_string(reward));
}

// Levels count from 1 and the lists from 0, so level 3 is kept at index 2.
void EndGame::recordWin(GameStatus& status) {
    int index = status.lastLevelCosen - 1;
    // Level 0, negative numbers and levels past the end of the list are turned away here. Only the
    // record is skipped then: the caller still adds the coins and saves.
    if (index < 0 || index >= static_cast<int>(status.levelsPlayed.size())) {
        engine::logError("EndGame on " + entity().name() + ": level " + std::to_string(status.lastLevelCosen) +
                         " has no place to record its result");
        return;
    }
    status.levelsPlayed[index] = 1;
    // A replay with fewer stars must not take the record shown on the level button.
    status.starsInLevels[index] = std::max(status.starsInLevels[index], stars_);
}

// stars_ stays 0, nothing is saved, and the restart button keeps its authored state.
void EndGame::lostMessage() {
    outcome_ = MatchOutcome::Lost;
    SoundManager::PlaySoundOrLog(world(), Sound::Lose, "No SoundManager to play the loss");
    setActive(endPanel, true);
    setActive(lostTitle, true);
    setActive(lostMes, true);
    for (const engine::EntityRef* caption : {&coinsDisplay, &xpDisplay, &youGotCoin, &youGotXp, &youGot})
        setActive(*caption, false);
}

}  // namespace game
