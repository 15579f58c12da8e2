#pragma once
// The skip control of the tutorial scenes: marks both tutorials finished, as
// going through them would, and opens the home menu. Nothing else of the
// progress changes. The third tutorial stops the clock, so the skip lets it
// run again first.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class TutorialSkip : public engine::Component {
public:
    void SkipTutorials();

    static const engine::FieldTable<TutorialSkip> fields;
};

}  // namespace game
