#include "foundation/hero_data_manage.h"

namespace game {

const engine::FieldTable<HeroDataManage> HeroDataManage::fields{
    engine::field("data", &HeroDataManage::data),
};

}  // namespace game
