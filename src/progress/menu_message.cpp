/*
 * Lends a text line to short messages and gives it back afterwards. The line's own text,
 * arguments, colour and active state are saved once; show overwrites them and starts a timed
 * routine, and putBack restores them when it ends.
 */
#include "progress/menu_message.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_text.h"

namespace game {

namespace {

engine::UIText* textOf(const engine::EntityRef& line) {
    engine::Entity* e = line.get();
    return e ? e->getComponentInChildren<engine::UIText>() : nullptr;
}

}  // namespace

const engine::FieldTable<MenuMessage> MenuMessage::fields{
    engine::field("line", &MenuMessage::line),
    engine::field("seconds", &MenuMessage::seconds),
    engine::field("messageColor", &MenuMessage::messageColor),
};

void MenuMessage::onStart() { rememberIdleLine(); }

void MenuMessage::rememberIdleLine() {
    // Saved a single time: a second save during a message would take the message for the line's
    // own text. As show calls this too, a message sent before onStart still finds the line saved.
    if (remembered_) return;
    engine::UIText* text = textOf(line);
    if (!text) {
        engine::logError("MenuMessage on " + entity().name() + ": no text to show messages on");
        return;
    }
    remembered_ = true;
    idleText_ = text->text;
    idleArgs_ = text->args();
    idleColor_ = text->color;
    idleShown_ = line.get()->activeSelf();
}

void MenuMessage::show(std::string message, engine::TextArgs args) {
    rememberIdleLine();
    engine::UIText* text = textOf(line);
    if (!text) return;
    text->setText(std::move(message), std::move(args));
    text->setColor(messageColor);
    line.get()->setActive(true);
    showing_ = true;
    // An older timer left running would cut the new message short: with seconds at 3 and messages
    // at 0 s and 2 s, the second would vanish after 1 s.
    stopRoutine(clearing_);
    clearing_ = startRoutine(clearLater(), "clearLater");
}

engine::Routine MenuMessage::clearLater() {
    co_await engine::WaitRealSeconds{seconds};
    putBack();
}

void MenuMessage::putBack() {
    showing_ = false;
    engine::UIText* text = textOf(line);
    if (!text) return;
    text->setText(idleText_, idleArgs_);
    text->setColor(idleColor_);
    line.get()->setActive(idleShown_);
}

}  // namespace game
