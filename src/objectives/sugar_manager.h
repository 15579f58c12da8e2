#pragma once
// Keeps sugar pickups on the battle field and holds the shared score. One per
// battle scene, on the entity tagged "SugarManager". A check runs about every
// 0.7 s of game time and creates at most one pickup: always while fewer than
// `minSugars` lie on the field, and beyond that up to `maxSugars` once
// `timer` has reached `timeToSpawn`.
#include <array>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/animation/tween.h"

namespace game {

class SugarManager : public engine::Component {
public:
    // The manager on the active entity tagged "SugarManager", or none.
    static SugarManager* inScene(engine::World& world);

    // The shared score: positive favours the player; ±100 ends the match.
    float windMill = 0;
    int minSugars = 2;
    int maxSugars = 4;
    float timeToSpawn = 8;
    int currSugar = 0;  // pickups on the field, as counted by this manager
    // Grows by one frame's time per check, not by the time between checks.
    float timer = 0;
    bool checkField = false;  // true while a check routine runs
    // Weighted kinds: 0, 1 and 2 come 5 : 3 : 2.
    std::array<int, 10> sugarIdsList{0, 0, 0, 0, 0, 1, 1, 1, 2, 2};
    engine::TemplateRef sugPreFab;  // the template chosen last
    engine::TemplateRef sugarPrefab0, sugarPrefab1, sugarPrefab2;
    engine::EntityRef target;  // where collected pickups fly to
    float minAnimDuration = 0.5f;  // seconds
    float maxAnimDuration = 1.0f;
    engine::Ease easeType = engine::Ease::OutQuad;
    engine::Vec3 targetPosition;  // of `target`, taken in the creation hook
    // Raised with the new score after each change.
    engine::Event<float> OnScoreChange;

    // Counts one pickup as gone and moves the score by `hillBalance`.
    void score(int hillBalance);
    // The collection of a pickup by a hero: sound, then the flight to
    // `targetPosition`, at whose end the pickup is destroyed.
    void Animate(engine::Entity& collectedSugarCube);

    void onCreate() override;
    void onFrame() override;

    static const engine::FieldTable<SugarManager> fields;

private:
    engine::Routine CheckSugarsOnField();
    engine::TemplateRef GetSugarPrefab();
    engine::Vec3 FindRandomLegalPos();
    void createPickup(engine::Vec3 position);
};

}  // namespace game
