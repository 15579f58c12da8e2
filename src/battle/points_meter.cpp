/*
 * Shows the balance of the player's side as a fill and a whole number, read from the pool every
 * frame. The start hook finds the pool and subscribes to its unpaid-order event, which plays the
 * alarm flash. Fill, number and alarm may each be unset; the others still work.
 */
#include "battle/points_meter.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "battle/control_points_manager.h"
#include "effects/hud_flash.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "foundation/team.h"

namespace game {

const engine::FieldTable<PointsMeter> PointsMeter::fields{engine::field("fill", &PointsMeter::fill),
                                                          engine::field("number", &PointsMeter::number),
                                                          engine::field("alarm", &PointsMeter::alarm)};

void PointsMeter::onStart() {
    engine::Entity* holder = world().findByName("ControlPointsManager");
    ControlPointsManager* pool = holder ? holder->getComponent<ControlPointsManager>() : nullptr;
    if (!pool) {
        // A scene with the HUD but no pool (a set-up or HUD test field) has no points to show.
        engine::logMessage(fmt::format("PointsMeter on '{}': no ControlPointsManager; the meter is hidden",
                                       entity().name()));
        // Returning here leaves `pool_` empty and the event without a subscription from this
        // meter.
        entity().setActive(false);
        return;
    }
    pool_ = engine::refTo(pool);
    pool->OnPlayerOrderUnpaid.subscribe(this, &PointsMeter::OnPlayerOrderUnpaid);
}

void PointsMeter::onFrame() {
    const ControlPointsManager* pool = pool_.get();
    if (!pool) return;
    float balance = pool->GetTeamBalance(static_cast<int>(Team::HeroUnit));
    // A balance of 3.7 in a pool of 10 fills 0.37 while the number reads 3. A pool size of 0 gives
    // an empty fill instead of a division by zero.
    if (engine::UIImage* image = fill.get())
        image->setFillAmount(pool->TeamControlPointsPool > 0 ? balance / pool->TeamControlPointsPool : 0);
    // The number counts whole points; the fill shows the one refilling.
    int points = static_cast<int>(std::floor(balance));
    engine::UIText* text = number.get();
    // The text is written when the whole number changes, not every frame. As `shownPoints_` starts
    // at -1, a first balance of 0 is written too.
    if (text && points != shownPoints_) {
        text->setText(std::to_string(points));
        shownPoints_ = points;
    }
}

void PointsMeter::OnPlayerOrderUnpaid(engine::Vec2) {
    if (HudFlash* flash = alarm.get()) flash->Play();
}

}  // namespace game
