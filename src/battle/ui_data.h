#pragma once
// The colours of the battle HUD's hero icons. Every UIData registers itself
// as `instance` when it is created, so the last one loaded is the one in use.
//
// File (assets/data/ui/UIData.json):
//   {"type": "UIData", "_selectedHeroIconColor": [1, 0.85, 0.3, 1], ...}
#include "engine/data/data_asset.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class UIData : public engine::DataAsset {
public:
    // The colours in use; null only before any UIData exists.
    static UIData* instance;

    UIData();
    ~UIData() override;
    UIData(const UIData&) = delete;
    UIData& operator=(const UIData&) = delete;

    engine::Color getSelectedHeroIconColor() const { return _selectedHeroIconColor; }
    engine::Color getHeroIconColor() const { return _heroIconColor; }
    engine::Color getHeroNotAvailableIconColor() const { return _heroNotAvailableIconColor; }

    static const engine::FieldTable<UIData> fields;

private:
    engine::Color _selectedHeroIconColor{1, 1, 1, 1};
    engine::Color _heroIconColor{1, 1, 1, 1};             // a living hero that is not selected
    engine::Color _heroNotAvailableIconColor{0.5f, 0.5f, 0.5f, 1};  // a dead hero
};

}  // namespace game
