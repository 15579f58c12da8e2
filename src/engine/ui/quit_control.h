#pragma once
// Marks a control that ends the application: where the world allows no quit
// (a browser page, which a quit would leave as a dead screen), the control's
// entity is switched off as it is created, so it is neither drawn nor tapped.
//   "QuitControl": {}
#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace engine {

class QuitControl : public Component {
public:
    void onCreate() override;
    static const FieldTable<QuitControl> fields;
};

}  // namespace engine
