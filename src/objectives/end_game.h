#pragma once
// The end panel of a battle. Its start hook runs once, when the panel first
// becomes active (the score reaching +-100 or the countdown running out):
// it freezes the game (time scale 0 until a scene change), truncates the
// score toward zero and decides: below 0 is a loss, 0 and above a win. A win
// shows 1 star below 75, 2 from 75 and 3 from 90 (so a score end always
// gives 3), records the level as won with the best stars it has ever had,
// pays the level's coins for this win's stars and saves the game status at
// once, so the result survives the game being killed on the panel. A loss
// hides the reward captions and changes no progress. Either way the next
// level's control shows only when that level is open. Any later activation
// changes nothing.
//
// The panel entity has to be inactive when the battle starts.
#include <memory>

#include "objectives/level_data.h"
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "progress/game_status.h"

namespace engine {
class World;
}

namespace game {

// What the end panel reads of the battle's controller: the latest shared
// score it received. The battle manager provides it.
class GameScoreSource {
public:
    virtual ~GameScoreSource() = default;
    virtual float currentGameScore() const = 0;
};

enum class MatchOutcome { None, Won, Lost };

class EndGame : public engine::Component {
public:
    // Scene references; when not authored (a panel made from a template
    // cannot name scene entities), the entity named "BattleManager", the
    // entity tagged "GameStatus" and the scene's TimerCountdown.
    engine::EntityRef tc;
    engine::EntityRef bm;
    engine::EntityRef gsObject;
    engine::Ref<GameStatus> gs;  // taken from gsObject in the start hook
    std::shared_ptr<LevelData> levelData;
    int levelId = 0;  // copied from levelData in the start hook
    engine::EntityRef endPanel;  // the panel's content root
    engine::EntityRef wonTitle, lostTitle;
    engine::EntityRef wonMes, lostMes;
    engine::EntityRef youGot, youGotCoin, youGotXp;  // reward captions
    engine::EntityRef coinsDisplay;  // carries the UI text of the coins won
    engine::EntityRef xpDisplay;     // no value is written into it
    engine::EntityRef restartButton;
    // Shown only when the level after this one is open once the result is
    // recorded (the home menu's unlock rule): Next never leads to a locked level.
    engine::EntityRef nextButton;
    engine::EntityRef goldStar1, goldStar2, goldStar3;

    // The decision once the panel has started; None before.
    MatchOutcome outcome() const { return outcome_; }
    int stars() const { return stars_; }

    void onStart() override;

    // The scene's end panel. It waits inactive until the battle is decided,
    // out of reach of the world's searches, which see active entities only.
    static EndGame* findIn(const engine::World& world);

    static const engine::FieldTable<EndGame> fields;

private:
    void findUnauthoredReferences();
    float readScore() const;
    bool timeIsUp() const;
    void endTimeGame(int score);
    void endScoreGame(int score);
    void wonMessage(int score);
    void lostMessage();
    void recordWin(GameStatus& status);
    bool nextLevelOpen() const;

    MatchOutcome outcome_ = MatchOutcome::None;
    int stars_ = 0;
};

}  // namespace game
