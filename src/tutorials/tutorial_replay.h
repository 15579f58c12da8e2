#pragma once
// The settings' replay of the tutorials: the three tutorial battles, the
// tutorial home menu and collection once more, as on a first run, with the
// progress kept (the first run's reset is the opening scene's, which the
// replay passes by). From the pause menu it leaves a paused battle.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class TutorialReplay : public engine::Component {
public:
    static constexpr const char* kFirstTutorialScene = "Tutorial1.1";

    void ReplayTutorials();

    static const engine::FieldTable<TutorialReplay> fields;
};

}  // namespace game
