#pragma once
// The opening scene's decision, 3 seconds of real time after it starts (any
// time scale): a player who has taken the tutorial path goes to the home
// menu, or back into the tutorial battle or the menu tutorial that a start
// ended within (progress/tutorial_bookmark.h); a
// first-time player gets the starting progress with 200 coins, is
// marked as having taken the path, and goes into the first tutorial. The
// same entity carries the scene's ResetGameStatus.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/routine.h"
#include "engine/data/field_values.h"

namespace engine {
class PrefsStore;
}

namespace game {

class OpeningScene : public engine::Component {
public:
    static constexpr double kDelaySeconds = 3;  // real time

    engine::EntityRef gs;  // the scene's game status entity

    void onStart() override;

    static const engine::FieldTable<OpeningScene> fields;

private:
    engine::Routine StartDelay();
    std::string laterStartScene(const engine::PrefsStore& store) const;
    void firstRun();
};

}  // namespace game
