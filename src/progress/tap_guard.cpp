#include "progress/tap_guard.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/ui/ui_button.h"

namespace game {

const engine::FieldTable<TapGuard> TapGuard::fields{
    engine::field("seconds", &TapGuard::seconds),
};

void TapGuard::onEnable() {
    release();
    for (engine::Button* button : entity().getComponentsInChildren<engine::Button>())
        if (button->interactable) {
            button->interactable = false;
            held_.push_back(button->entity().ref());
        }
    startRoutine(releaseAfterWait());
}

// The routine ends with the entity; a panel hidden before its wait is over
// must not keep its buttons dead for the next time it shows.
void TapGuard::onDisable() { release(); }

engine::Routine TapGuard::releaseAfterWait() {
    co_await engine::WaitRealSeconds{seconds};
    release();
}

void TapGuard::release() {
    for (const engine::EntityRef& held : held_)
        if (held)
            if (auto* button = held->getComponent<engine::Button>()) button->interactable = true;
    held_.clear();
}

}  // namespace game
