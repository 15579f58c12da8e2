#pragma once
// Which tutorial battle is under way, kept in the store under
// "TutorialBattleUnderWay" (the scene's name; none by default), so that a
// start that ended within one (a reloaded page, a quit) takes it up again
// from its start instead of dropping the player into the home menu. Each
// tutorial battle carries this component, which marks the scene as it
// starts; the home menus and a reset of the progress clear the mark, since a
// player there has left the battles.
#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace engine {
class PrefsStore;
class SceneManager;
class World;
}  // namespace engine

namespace game {

class TutorialBookmark : public engine::Component {
public:
    static constexpr const char* kKey = "TutorialBattleUnderWay";

    void onStart() override;

    static void clear(engine::World& world);
    // The tutorial battle to take up again, or "" when none was under way,
    // the battles have been finished (or skipped) since, or the store names
    // a scene the build list lacks (an edited store must not leave the
    // opening stuck).
    static std::string toResume(const engine::PrefsStore& store, const engine::SceneManager& scenes);

    static const engine::FieldTable<TutorialBookmark> fields;
};

}  // namespace game
