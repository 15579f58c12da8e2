/*
 * Drives the flash from a single strength value. Play records the rest pose of the moved entity
 * and shows full strength. After that onFrame counts the time down and hands the new strength to
 * show, which colours the image and poses the entity from the recorded rest pose.
 */
#include "effects/hud_flash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/ui/ui_image.h"

namespace game {

namespace {
constexpr float kShakesPerSecond = 9;
}  // namespace

const engine::FieldTable<HudFlash> HudFlash::fields{
    engine::field("Duration", &HudFlash::Duration), engine::field("color", &HudFlash::color),
    engine::field("moved", &HudFlash::moved), engine::field("pulse", &HudFlash::pulse),
    engine::field("shake", &HudFlash::shake)};

void HudFlash::onStart() {
    image_ = engine::refTo(entity().getComponent<engine::UIImage>());
    if (!image_.get()) engine::logError(fmt::format("HudFlash on '{}' has no UI image to flash", entity().name()));
    tint(0);
}

void HudFlash::Play() {
    // A flash under way has already shifted and grown the entity, so the earlier rest pose is
    // kept; recording it again here would make that offset permanent.
    if (remaining_ <= 0)
        if (engine::Entity* target = moved.get()) {
            restPosition_ = target->localPosition();
            restScale_ = target->localScale();
        }
    remaining_ = Duration;
    elapsed_ = 0;
    show(1);
}

void HudFlash::onFrame() {
    if (remaining_ <= 0) return;
    float dt = world().clock().frameTime();
    // Clamped to exactly 0, so the last show puts the entity back on its rest pose.
    remaining_ = std::max(0.0f, remaining_ - dt);
    elapsed_ += dt;
    show(strength());
}

void HudFlash::show(float strength) {
    tint(strength);
    engine::Entity* target = moved.get();
    if (!target || (pulse == 0 && shake == 0)) return;
    float swing = shake * strength * std::sin(2 * std::numbers::pi_v<float> * kShakesPerSecond * elapsed_);
    target->setLocalPosition({restPosition_.x + swing, restPosition_.y, restPosition_.z});
    // With pulse 0.3 at half strength the scale is 1.15 times the rest scale.
    float grow = 1 + pulse * strength;
    target->setLocalScale({restScale_.x * grow, restScale_.y * grow, restScale_.z});
}

void HudFlash::tint(float strength) {
    if (engine::UIImage* image = image_.get()) image->setColor({color.r, color.g, color.b, color.a * strength});
}

}  // namespace game
