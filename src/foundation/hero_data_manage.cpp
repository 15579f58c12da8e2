/*
 * Makes the component's hero data reference loadable under the name "data".
 */
#include "foundation/hero_data_manage.h"

#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<HeroDataManage> HeroDataManage::fields{
    engine::field("data", &HeroDataManage::data),
};

}  // namespace game
