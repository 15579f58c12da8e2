#pragma once
// A sugar pickup. The first collider that enters its trigger area collects
// it: an enemy unit takes its value off the score and the pickup vanishes with
// the "lost" sound; a hero unit leaves a points text, sends the pickup flying
// and adds its value. Either way a flash of the collecting side's colour marks
// the place it went from.
// Any other first touch only turns it solid, so the layer settings must let
// only unit bodies reach a pickup.
#include <vector>

#include "objectives/sugar_manager.h"
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class Hill : public engine::Component, public engine::PhysicsListener {
public:
    engine::TemplateRef pointsAddedPrefab;  // the points text shown where a hero collects it
    engine::TemplateRef collectedFlashPrefab;  // the flash where a hero collects it
    engine::TemplateRef lostFlashPrefab;       // the flash where an enemy takes it
    std::vector<int> sugarScores{5, 10, 20};  // value by kind
    int sugarId = 0;                          // the kind, an index into sugarScores
    engine::EntityRef sugarManagerObject;     // found by the tag "SugarManager" at creation
    engine::Ref<SugarManager> sugarManager;

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

    static const engine::FieldTable<Hill> fields;

private:
    int value() const;
    void collectByHero(SugarManager& manager);
    void collectByEnemy(SugarManager& manager);
    void showFlash(const engine::TemplateRef& flash);

    // Turning solid stops only the reports of later physics steps; two units
    // arriving in the same step would otherwise both collect it.
    bool touched_ = false;
};

}  // namespace game
