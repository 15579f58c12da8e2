#pragma once
// The colours of the battle HUD's hero icons. Every UIData registers itself
// as the world's `instance` when it is loaded, so the last one loaded is the
// one in use; when it goes, the one registered before it is in use again.
//
// File (assets/data/ui/UIData.json):
//   {"type": "UIData", "_selectedHeroIconColor": [1, 0.85, 0.3, 1], ...}
#include <memory>
#include <vector>

#include "engine/data/data_asset.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {
class World;
}

namespace game {

class UIData : public engine::DataAsset {
public:
    // The colours in use in `world`: the newest registered UIData that still
    // exists; null when there is none.
    static const UIData* instance(engine::World& world);
    // Registers `colours` as the ones in use; none forgets every registration.
    static void setInstance(engine::World& world, const std::shared_ptr<const UIData>& colours);

    UIData() = default;
    UIData(const UIData&) = delete;
    UIData& operator=(const UIData&) = delete;

    // Registers itself in the world it is loaded for.
    void onLoaded() override;

    engine::Color getSelectedHeroIconColor() const { return _selectedHeroIconColor; }
    engine::Color getHeroIconColor() const { return _heroIconColor; }
    engine::Color getHeroNotAvailableIconColor() const { return _heroNotAvailableIconColor; }

    static const engine::FieldTable<UIData> fields;

private:
    // A world's registrations, newest last; an asset store that goes takes its UIData along.
    struct Registered {
        std::vector<std::weak_ptr<const UIData>> newestLast;
    };

    engine::Color _selectedHeroIconColor{1, 1, 1, 1};
    engine::Color _heroIconColor{1, 1, 1, 1};             // a living hero that is not selected
    engine::Color _heroNotAvailableIconColor{0.5f, 0.5f, 0.5f, 1};  // a dead hero
};

}  // namespace game
