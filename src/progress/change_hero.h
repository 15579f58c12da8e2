#pragma once
// The hub of a deck change on the deck panel (tagged "ChosenHeroPanel"):
// the card whose use control was tapped leaves the hero it offers here, and
// the slot tapped next takes it. Cards and slots listen to its events.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"

namespace game {

class ChangeHero : public engine::Component {
public:
    // The hero on its way into the deck, with its level and family.
    int inChangeId = 0;
    int inChangeLevel = 0;
    int inChangeFamily = 0;
    bool inChangeProcess = false;  // a deck change is under way

    engine::Event<int> turnOffInUse;    // the hero leaving a slot
    engine::Event<int> finishChange;    // the hero that took a slot
    engine::Event<bool> inUseOutlineOn;  // slots show (true) or hide their outlines
    engine::Event<int, int> cardUpgrade;  // a hero of the deck, its new level

    static const engine::FieldTable<ChangeHero> fields;
};

}  // namespace game
