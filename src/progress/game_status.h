#pragma once
// The player's progress in one scene. Each scene that uses progress holds its
// own entity "GameStatus" (tagged "GameStatus"): the component loads every
// saved key from the preference store in its start hook and writes them all
// back when it is destroyed, so the store is the only channel between scenes
// and between runs. It registers an early start order, so its values are
// loaded before the other start hooks of its scene read them.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"

namespace engine {
class PrefsStore;
}

namespace game {

class GameStatus : public engine::Component {
public:
    // Raised once, with true, when loading has finished.
    engine::Event<bool> GameStatusUpdate;

    float currentXP = 0;
    float xpToNextLevel = 0;  // xpLevel x 1000, recomputed at every load
    // The player level: every "stars" threshold of the game is compared with it.
    int xpLevel = 0;
    int coins = 0;
    std::string lastScene;
    int lastLevelCosen = 0;  // counted from 1
    int isToLevel = 0;       // 1 when the collection is entered to pick a deck for a level
    // Positions: level n at n - 1, player hero id i at i, enemy hero 100 + k at k.
    // Fixed sizes: other components index them directly.
    std::array<int, 3> deckPlayers{0, 1, 2};
    std::array<int, 11> starsInLevels{};
    std::array<int, 11> levelsPlayed{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::array<int, 11> starsToUnlock{0, 0, 1, 2, 3, 5, 8, 11, 15, 20, 0};  // not saved
    std::array<int, 6> heroLevels{1, 1, 1, 0, 0, 0};                         // 0: not bought
    std::array<int, 6> enemyLevels{};                                        // 3 to 5 not saved
    int tutorialPlayed = 0;
    int sweetsHintShown = 0;  // 1 once level 1 has shown its first-play hint
    // Portraits of heroes 0 to 5 and the family icons, authored per scene.
    engine::PictureRef s1, s2, s3, s4, s5, s6;
    engine::PictureRef f1, f2, f3;

    void FromLevel(bool isGoingToLevel);
    // The saved level of the player's hero `heroId`, 0 (not bought) for an id
    // the progress keeps no level for.
    int heroLevelOf(int heroId) const;
    bool isInDeck(int heroId) const;
    // At most one level per call: when currentXP reaches xpToNextLevel, the
    // surplus carries over and the next level needs xpLevel x 1000. True when
    // a level was gained.
    bool LevelUpCheck();
    // Writes every saved field, as the destroy hook does, so that progress
    // survives a kill in the background. Nothing before the values are loaded.
    void save();

    void onStart() override;
    void onDestroy() override;
    // A phone may kill the game in the background without any exit.
    void onApplicationFocus(bool hasFocus) override;

    static const engine::FieldTable<GameStatus> fields;

private:
    void load();
    void keepDeckPlayable(engine::PrefsStore* store);
    void ownDeckHeroes(engine::PrefsStore* store);

    // Until the start hook has loaded, the fields hold constructor values, and
    // writing those would wipe the player's progress.
    bool loaded_ = false;
};

}  // namespace game
