#pragma once
// Ties a unit entity or a hero card to the data asset of its kind of unit.
#include <memory>

#include "foundation/hero_data.h"
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class HeroDataManage : public engine::Component {
public:
    const std::shared_ptr<HeroData>& GetData() const { return data; }

    static const engine::FieldTable<HeroDataManage> fields;

private:
    std::shared_ptr<HeroData> data;
};

}  // namespace game
