/*
 * Turns the deck's ids into live heroes in one pass at the start hook. The ids become a list of
 * templates, the templates are paired with the tagged start points, and the refs of the created
 * entities go to the battle manager. Ids and templates share their index throughout, which is how
 * a missing template can be reported by its id. A missing GameStatus ends the pass before anything
 * is created.
 */
#include "battle/units_init.h"

#include <fmt/format.h>

#include "battle/battle_manager.h"
#include "battle/heroes_pool.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "progress/game_status.h"

namespace game {

const engine::FieldTable<UnitsInit> UnitsInit::fields{engine::field("heroesData", &UnitsInit::heroesData)};

void UnitsInit::onStart() {
    std::vector<engine::Entity*> startPoses = world().findAllWithTag("StartPosHeroes");
    engine::Entity* statusEntity = world().findByName("GameStatus");
    auto* status = statusEntity ? statusEntity->getComponent<GameStatus>() : nullptr;
    if (!status) {
        engine::logError(fmt::format("UnitsInit: no GameStatus in the scene '{}'; no hero is created",
                                     world().scenes().activeName()));
        return;
    }
    // One copy serves both calls, so the ids and the templates built from them stay aligned.
    std::vector<int> deck(status->deckPlayers.begin(), status->deckPlayers.end());
    std::vector<engine::EntityRef> heroes = initUnits(getUnitsPrefs(heroesData.get(), deck), startPoses, deck);
    if (BattleManager* manager = BattleManager::Instance(world()))
        manager->setHeroes(std::move(heroes));
    else
        engine::logError(fmt::format("UnitsInit: no BattleManager in the scene '{}' to take the heroes",
                                     world().scenes().activeName()));
}

std::vector<engine::TemplateRef> UnitsInit::getUnitsPrefs(const HeroesPool* unitsPrefsPool,
                                                          const std::vector<int>& unitsIds) const {
    std::vector<engine::TemplateRef> prefs;
    // A missing pool pushes an empty template instead of skipping the id, so prefs[i] belongs to
    // unitsIds[i], as initUnits expects.
    for (int id : unitsIds)
        prefs.push_back(unitsPrefsPool ? unitsPrefsPool->getHeroById(id, world().assets()) : engine::TemplateRef{});
    return prefs;
}

std::vector<engine::EntityRef> UnitsInit::initUnits(const std::vector<engine::TemplateRef>& unitsPrefs,
                                                    const std::vector<engine::Entity*>& startPoses,
                                                    const std::vector<int>& unitsIds) {
    int n = static_cast<int>(unitsPrefs.size());
    int m = static_cast<int>(startPoses.size());
    if (m == 0) {
        engine::logError(fmt::format("UnitsInit: the scene '{}' has no \"StartPosHeroes\" point; no hero is created",
                                     world().scenes().activeName()));
        // The empty list still reaches the battle manager.
        return {};
    }
    // With n = 3, a = 2, m = 4 and b = 3, the loop takes entries 2, 0, 1 and points 3, 0, 1. With
    // fewer points than heroes the points repeat.
    int a = world().random().range(0, n);
    int b = world().random().range(0, m);
    std::vector<engine::EntityRef> heroes;
    for (int i = 0; i < n; ++i) {
        size_t entry = static_cast<size_t>((a + i) % n);
        const engine::TemplateRef& templ = unitsPrefs[entry];
        // A skipped entry still uses up its start point, because both indices follow i; the
        // returned list closes the gap.
        if (!templ) {
            engine::logError(fmt::format("Could not find a hero with id: {}", unitsIds[entry]));
            continue;
        }
        const engine::Entity& at = *startPoses[static_cast<size_t>((b + i) % m)];
        heroes.push_back(engine::instantiate(world(), *templ.ptr, at.position(), at.rotation()).ref());
    }
    return heroes;
}

}  // namespace game
