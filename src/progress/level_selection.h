#pragma once
// One level button of a home menu (tagged "levelButton"). Level 1 is always
// open; level n opens once level n - 1 has been won and the player level has
// reached the level's threshold. A locked button shows its padlock and is
// greyed; a won one turns gold and hides as many of its star marks as stars
// were earned (they cover the earned stars beneath). A tap on a locked
// button shakes it and tells the menu's message line what opens it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/data/field_values.h"
#include "engine/data/strings.h"

namespace engine {
class UIImage;
}

namespace game {

class GameStatus;

class LevelSelection : public engine::Component {
public:
    engine::EntityRef gs;  // found by the tag "GameStatus"
    bool unlocked = false;
    bool played = false;
    engine::Ref<engine::UIImage> lockImage;  // the padlock
    int starsEarned = 0;
    int levelId = 1;  // the level number, 1 to 10
    std::vector<engine::EntityRef> starsOfLevel;  // the button's three star marks

    void onStart() override;

    void PressSelection(int levelidx);
    void ToturialPressSelection(int levelidx);
    void UpdateLevelImage();
    void unPress();

    static constexpr int kLevelCount = 10;
    // The unlock rule on its own, for the level `levelId` (1 to 10; false for any other).
    static bool isUnlocked(const GameStatus& status, int levelId);
    // What still keeps the level `levelId` locked, as the player reads it
    // ("Win Level 3 first", "Needs player level 5", or both); empty when open.
    static engine::Phrase whatOpens(const GameStatus& status, int levelId);

    // The shake of a locked button: its width [reference pixels] and length
    // [seconds of real time, the same at any time scale].
    static constexpr float kShakeWidth = 9;
    static constexpr double kShakeSeconds = 0.4;

    static const engine::FieldTable<LevelSelection> fields;

private:
    void choose(int levelidx, const char* scene);
    void answerLockedTap();
    engine::Routine shake();

    engine::Color regularColor_;  // the button's own colour, as authored
    engine::Vec3 placed_;         // where the button stands when it is not shaking
    engine::RoutineHandle shaking_;
};

}  // namespace game
