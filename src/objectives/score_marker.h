#pragma once
// The marker of the tug-of-war bar: it stands where the player's half of the
// score bar ends and the enemy's begins, so it moves with the score. It
// follows the fill it is given (the bar's own image, cut by the fraction of
// the score), and sits where the fill's authored look puts it before the
// first score change.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace engine {
class UIImage;
}

namespace game {

class ScoreMarker : public engine::Component {
public:
    engine::Ref<engine::UIImage> fill;  // the player's half of the bar
    static const engine::FieldTable<ScoreMarker> fields;

    void onStart() override;
    void onFrame() override;
};

}  // namespace game
