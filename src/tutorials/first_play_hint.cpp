#include "tutorials/first_play_hint.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "objectives/hill.h"
#include "progress/game_status.h"
#include "progress/menu_ui.h"

namespace game {

namespace {

// A sweet being taken flies off without its trigger area, or is on its way out.
bool onTheField(const engine::Entity& sweet) {
    const auto* area = sweet.getComponent<engine::CircleCollider2D>();
    return !sweet.isDestroyPending() && area && area->enabled();
}

}  // namespace

const engine::FieldTable<FirstPlayHint> FirstPlayHint::fields{
    engine::field("gas", &FirstPlayHint::gas), engine::field("hand", &FirstPlayHint::hand),
    engine::field("bubble", &FirstPlayHint::bubble), engine::field("showFor", &FirstPlayHint::showFor)};

// The game status starts earlier, so its values are loaded here.
void FirstPlayHint::onStart() {
    if (!gas)
        if (engine::Entity* status = world().findWithTag("GameStatus")) gas = status->ref();
    GameStatus* status = engine::componentOf<GameStatus>(gas);
    if (!status) {
        engine::logError("FirstPlayHint on " + entity().name() + ": no game status; the hint stays hidden");
        return;
    }
    if (status->sweetsHintShown != 0) return;
    status->sweetsHintShown = 1;
    // A battle may end with the game killed in the background: the showing counts at once.
    status->save();
    startRoutine(showTheHint(), "showTheHint");
}

engine::Routine FirstPlayHint::showTheHint() {
    // Sweets come once the countdown has let the game clock run.
    co_await engine::WaitUntil{[this] { return sweetToPointAt() != nullptr; }};
    setShown(true);
    const engine::Clock& clock = world().clock();
    const double until = clock.gameClock() + showFor;
    while (clock.gameClock() < until) {
        engine::Entity* sweet = sweetToPointAt();
        if (engine::Entity* pointer = hand.get(); sweet && pointer) {
            engine::Vec3 at = sweet->position();
            pointer->setPosition({at.x + kHandOffset.x, at.y + kHandOffset.y, pointer->position().z});
        }
        co_await engine::NextFrame{};
    }
    setShown(false);
}

engine::Entity* FirstPlayHint::sweetToPointAt() {
    engine::Entity* known = pointedAt_.get();
    if (known && onTheField(*known)) return known;
    pointedAt_ = {};
    world().findComponents(sweets_);
    for (Hill* sweet : sweets_)
        if (onTheField(sweet->entity())) {
            pointedAt_ = sweet->entity().ref();
            return &sweet->entity();
        }
    return nullptr;
}

void FirstPlayHint::setShown(bool shown) {
    showing_ = shown;
    menu_ui::setShown(hand, shown);
    menu_ui::setShown(bubble, shown);
}

}  // namespace game
