#include "battle/ui_data.h"

#include "engine/data/fields.h"

namespace game {

UIData* UIData::instance = nullptr;

const engine::FieldTable<UIData> UIData::fields{
    engine::field("_selectedHeroIconColor", &UIData::_selectedHeroIconColor),
    engine::field("_heroIconColor", &UIData::_heroIconColor),
    engine::field("_heroNotAvailableIconColor", &UIData::_heroNotAvailableIconColor)};

UIData::UIData() { instance = this; }

// An asset outlives its users for the application's run; this only keeps the
// static from pointing at a freed one once its asset store is gone.
UIData::~UIData() {
    if (instance == this) instance = nullptr;
}

}  // namespace game
