#pragma once
// The settings panel's language control: each tap goes on to the next
// choice (Auto, then each language the game has), keeps it in the store and
// speaks it at once; `label` shows the choice ("Language: Auto").
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/fields.h"

namespace game {

class LanguageSetting : public engine::Component {
public:
    engine::EntityRef label;  // carries the UI text (itself or a child)

    void onStart() override;
    void NextLanguage();

    static const engine::FieldTable<LanguageSetting> fields;

private:
    void showChoice(const std::string& setting);
};

}  // namespace game
