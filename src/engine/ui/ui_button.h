#pragma once
// A button: a tap (press and release over the same button) calls its bound
// operations in order, then raises `clicked` for code listeners. The
// button's area is the UI element on its entity; a press on a child element
// counts for the nearest button above it.
//   "Button": {"onClick": [{"component": "HeroIcon", "operation": "OnHeroIconClick"}]}
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"

namespace engine {

class Button : public Component {
public:
    std::vector<BoundCall> onClick;
    bool interactable = true;
    Event<> clicked;
    static const FieldTable<Button> fields;

    // What a tap does; callable from code and tests.
    void click();
};

}  // namespace engine
