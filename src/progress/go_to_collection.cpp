/*
 * Clears isToLevel in the game status, then loads the collection scene, whose screen hides its go
 * control when it finds 0 there.
 */
#include "progress/go_to_collection.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "progress/game_status.h"

namespace game {

const engine::FieldTable<GoToCollection> GoToCollection::fields{
    engine::field("gs", &GoToCollection::gs),
    engine::operation("goToCollection", &GoToCollection::goToCollection),
};

void GoToCollection::goToCollection() {
    engine::Entity* holder = gs.get();
    // The flag travels through the status's saved values. Without a status the collection still
    // opens.
    if (auto* status = holder ? holder->getComponent<GameStatus>() : nullptr)
        status->isToLevel = 0;
    else
        engine::logError("GoToCollection on " + entity().name() + ": no game status; the go control may show");
    world().scenes().load("ChooseHeroes");
}

}  // namespace game
