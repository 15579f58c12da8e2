#include "battle/game_speed.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game {

const engine::FieldTable<GameSpeed> GameSpeed::fields{
    engine::field("label", &GameSpeed::label),
    engine::field("normalColor", &GameSpeed::normalColor),
    engine::field("fastColor", &GameSpeed::fastColor),
    engine::operation("ToggleSpeed", &GameSpeed::ToggleSpeed),
};

void GameSpeed::onStart() { show(); }

void GameSpeed::ToggleSpeed() {
    // At 0 the battle stands: counting down, paused or decided.
    if (world().clock().timeScale() == 0) return;
    setFast(!fast_);
}

void GameSpeed::setFast(bool fast) {
    fast_ = fast;
    world().clock().setTimeScale(fast ? kFastTimeScale : 1);
    show();
}

// Another time scale than its own ends the fast play: the pause menu and the
// end panel set 0, Resume sets 1.
void GameSpeed::onFrame() {
    if (!fast_ || world().clock().timeScale() == kFastTimeScale) return;
    fast_ = false;
    show();
}

// A scene change while fast: the next scene starts at normal speed.
void GameSpeed::onDestroy() {
    if (fast_ && world().clock().timeScale() == kFastTimeScale) world().clock().setTimeScale(1);
}

void GameSpeed::show() {
    if (auto* text = engine::componentOf<engine::UIText>(label))
        text->setText(fast_ ? "@hud.speed_fast" : "@hud.speed_normal");
    if (auto* image = entity().getComponent<engine::UIImage>()) image->color = fast_ ? fastColor : normalColor;
}

}  // namespace game
