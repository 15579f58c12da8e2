#pragma once
// A scene change behind a fade: FadeToLevel fires the fade overlay's
// animator trigger "FadeOut", and the fade's end event calls OnFadeComplete,
// which loads the scene. The fade runs in game time, so it stands still at
// time scale 0. makeAlive starts the active scene over.
#include <memory>

#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace engine {
class Animator;
}

namespace game {

class LevelChanger : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // of the fade overlay
    int levelToLoad = 0;                     // a build index

    void FadeToLevel(int levelIndex);
    // The scene after the active one in the build list; nothing after the last.
    void FadeToNextLevel();
    void OnFadeComplete();
    void makeAlive();

    static const engine::FieldTable<LevelChanger> fields;
};

}  // namespace game
