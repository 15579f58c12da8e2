#pragma once
// A short flash of a HUD element: `Play` shows the UI image on this entity
// in `color` and fades it out over `Duration` seconds of game time. The
// `moved` entity (another part of the HUD, none for none) answers with it:
// it grows by `pulse` of its size and shakes sideways by `shake` reference
// pixels, both easing off as the flash fades, and ends where it was.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/data/field_values.h"

namespace engine {
class UIImage;
}

namespace game {

class HudFlash : public engine::Component {
public:
    float Duration = 0.6f;  // seconds of game time
    engine::Color color = engine::Color::white();  // at the flash's start
    engine::EntityRef moved;
    float pulse = 0;  // extra scale at the start: 0.3 grows it by 30 %
    float shake = 0;  // sideways swing at the start, reference pixels
    static const engine::FieldTable<HudFlash> fields;

    void onStart() override;
    void onFrame() override;

    // Starts the flash afresh (a flash under way starts over).
    void Play();
    // 1 at the start of a flash, falling to 0 at its end.
    float strength() const { return Duration > 0 ? remaining_ / Duration : 0; }

private:
    void show(float strength);  // the image and the moved entity
    void tint(float strength);  // the image alone

    engine::Ref<engine::UIImage> image_;
    float remaining_ = 0;  // seconds of the flash still to run
    float elapsed_ = 0;
    engine::Vec3 restPosition_, restScale_;  // of `moved`, before the flash
};

}  // namespace game
