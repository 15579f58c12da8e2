/*
 * Switches a unit's circle collider by the movement component's walking flag, read anew each
 * frame. onStart finds both components; if either is missing, onFrame does nothing. While the unit
 * walks, onFrame first turns the collider off, then overlapOnMovementAvoider turns it on again if
 * a pulse is due, so that first step ends the pulse in the next frame.
 */
#include "units/overlap_avoider.h"

#include "engine/data/fields.h"
#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "units/movment2d.h"

namespace game {

namespace {
constexpr double kPulseEndsAfter = 0.1;  // seconds: a pulse still on after this is switched off
}  // namespace

const engine::FieldTable<OverlapAvoider> OverlapAvoider::fields{
    engine::field("movementColiderSize", &OverlapAvoider::movementColiderSize),
    engine::field("IdleColiderSize", &OverlapAvoider::IdleColiderSize)};

void OverlapAvoider::onStart() {
    parentMovementComp = engine::refTo(entity().getComponentInParent<Movment2D>());
    overlapAvoiderCollider = engine::refTo(entity().getComponent<engine::CircleCollider2D>());
    engine::CircleCollider2D* collider = overlapAvoiderCollider.get();
    if (!collider || !parentMovementComp) {
        engine::logError(fmt::format("OverlapAvoider on '{}' needs a CircleCollider2D on its entity and a Movment2D "
                                     "on its unit; it keeps nobody off",
                                     entity().name()));
        return;
    }
    // onFrame writes the radius only when it switches the collider, so one enabled from the start
    // on a standing unit gets its size here.
    collider->setRadius(IdleColiderSize);
}

void OverlapAvoider::onFrame() {
    engine::CircleCollider2D* collider = overlapAvoiderCollider.get();
    const Movment2D* movement = parentMovementComp.get();
    if (!collider || !movement) return;
    bool moving = movement->IsObjMoving();
    if (collider->enabled() && moving) {
        // A pulse only enables the collider, so the walking radius has to be in place beforehand.
        collider->setRadius(movementColiderSize);
        collider->setEnabled(false);
    } else if (!collider->enabled() && !moving) {
        collider->setEnabled(true);
        collider->setRadius(IdleColiderSize);
    }
    overlapOnMovementAvoider(*collider, moving);
}

void OverlapAvoider::overlapOnMovementAvoider(engine::CircleCollider2D& collider, bool moving) {
    if (!moving) return;
    // Stopping does not reset the time of the last pulse: after one at 7 s, a walk begun at 10 s
    // pulses in its first frame, one begun at 8 s only once 9 s have passed.
    double sinceLast = world().clock().gameClock() - timeSincelastOverlapOnMovmentAvoiderFunc;
    if (!collider.enabled() && sinceLast > overlapOnMovmentAvioderFuncCallRate) {
        timeSincelastOverlapOnMovmentAvoiderFunc = world().clock().gameClock();
        collider.setEnabled(true);
    } else if (collider.enabled() && sinceLast > kPulseEndsAfter) {
        collider.setEnabled(false);
    }
}

}  // namespace game
