#pragma once
// The per-battle controller of the player's side: the list of the player's
// heroes and which one is selected, the pointer's clicks turned into paid
// orders, the automatic selection that follows deaths, the respawn of dead
// units, the shared score watched for its ends and the battle's scene
// changes. One per battle scene, on the entity "BattleManager".
#include <vector>

#include "objectives/end_game.h"
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "units/unit_respawner.h"

namespace game {

class ControlPointsManager;
class MouseInputManager;
class HeroUnit;
class InteractionManager;
class UIManager;

class BattleManager : public UnitRespawner, public GameScoreSource {
public:
    // The battle manager of `world`'s loaded battle scene, or none.
    static BattleManager* Instance(engine::World& world);

    // Raised when the score reaches +100 or -100, with the score truncated toward zero.
    engine::Event<int> onGameScoreEnd;

    void onCreate() override;
    void onStart() override;

    // The heroes created for this battle; the first is selected.
    void setHeroes(std::vector<engine::EntityRef> heroes);
    const std::vector<engine::EntityRef>& getHeroes() const { return Heores; }
    // The selected hero's controller, or none.
    HeroUnit* currentUnit() const;
    // The latest shared score received from the pickups.
    float currentGameScore() const override { return gameScore; }

    // Death listener of every respawnable unit: the respawn runs as this
    // manager's routine, so that it outlives the unit's deactivation.
    void DieAndRespawn(engine::EntityRef hero) override;
    void DieAndRespawnSpecialPosition(engine::EntityRef hero, engine::Vec2 pos, float time);

    // Scene changes for the battle's buttons; each sets the time scale back to 1 first.
    void goToMenu();
    void goToToturialMenu();
    void goToNextLevel();
    void restartLevel();

    static const engine::FieldTable<BattleManager> fields;

private:
    void initInputMouseManager();
    void subscribeToScore();
    void findInteractionManager();
    void fillHeroIcons();
    static std::vector<engine::EntityRef> inFieldOrder(std::vector<engine::EntityRef> heroes);
    void OnHeroClicked(engine::EntityRef clicked);
    void OnFieldClicked(engine::Vec3 targetPosition);
    void OnHeroDoubleClick(engine::EntityRef clicked);
    void ScoreUpdate(float newScore);
    // The automatic selection, also the death listener of the hero it selected.
    void selectANewHero(engine::EntityRef prevHero);
    // The first hero of `Heores`, in order, that is on the field and alive.
    engine::EntityRef getRandomHero() const;
    engine::Routine waitForNewHeroesRespawnToBeSelected(engine::EntityRef prevHero);
    void markChange(engine::EntityRef prevHero, engine::EntityRef newHero);
    bool currentUnitCanTakeOrders() const;
    void loadScene(const char* name);

    engine::Ref<ControlPointsManager> _ctrlPointsManager;
    std::vector<engine::EntityRef> Heores;  // in selection order
    engine::Ref<MouseInputManager> _MouseInputManager;  // from `_inputManager`, at start
    engine::EntityRef _inputManager;
    // The HUD: the order markers and the hero icons; when not authored, the
    // entities named "InteractionManager" and "UIManager".
    engine::Ref<InteractionManager> _interactionManager;
    engine::Ref<UIManager> _uiManager;
    float RespawnTime = 3;  // seconds of game time before a dead unit returns
    engine::Ref<HeroUnit> _currentUnit;
    engine::EntityRef gs;  // the entity tagged "GameStatus"
    float gameScore = 0;
    engine::EntityRef egp;  // the end panel: activating it ends the match
};

}  // namespace game
