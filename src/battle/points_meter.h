#pragma once
// The player's command points on the HUD: a fill for the share of the pool
// that is there, growing as the pool refills, and the number of whole points
// beside it. When a player order cannot be paid the meter answers at once
// with its `alarm` flash (red, shaking), so that the "No points" sign on the
// field and the meter read as one. It finds the entity "ControlPointsManager".
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/data/field_values.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class ControlPointsManager;
class HudFlash;

class PointsMeter : public engine::Component {
public:
    engine::Ref<engine::UIImage> fill;
    engine::Ref<engine::UIText> number;
    engine::Ref<HudFlash> alarm;
    static const engine::FieldTable<PointsMeter> fields;

    void onStart() override;
    void onFrame() override;

private:
    void OnPlayerOrderUnpaid(engine::Vec2 where);

    engine::Ref<ControlPointsManager> pool_;
    int shownPoints_ = -1;  // the number written last; -1 before the first
};

}  // namespace game
