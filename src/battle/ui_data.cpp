/*
 * Keeps a per-world list of loaded icon colour sets and hands out the newest that still exists.
 * The list holds weak pointers, so registering a set does not keep it alive.
 */
#include "battle/ui_data.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<UIData> UIData::fields{
    engine::field("_selectedHeroIconColor", &UIData::_selectedHeroIconColor),
    engine::field("_heroIconColor", &UIData::_heroIconColor),
    engine::field("_heroNotAvailableIconColor", &UIData::_heroNotAvailableIconColor)};

const UIData* UIData::instance(engine::World& world) {
    std::vector<std::weak_ptr<const UIData>>& registered = world.instance<Registered>().newestLast;
    // Expired entries go first, so that back() is a living one: with A then B registered and B
    // destroyed, A is returned.
    std::erase_if(registered, [](const std::weak_ptr<const UIData>& colours) { return colours.expired(); });
    // The caller gets a plain pointer that does not own the colours; it is valid only while their
    // owner keeps them.
    return registered.empty() ? nullptr : registered.back().lock().get();
}

void UIData::setInstance(engine::World& world, const std::shared_ptr<const UIData>& colours) {
    std::vector<std::weak_ptr<const UIData>>& registered = world.instance<Registered>().newestLast;
    if (colours)
        registered.emplace_back(colours);
    else
        registered.clear();
}

void UIData::onLoaded() {
    if (engine::World* world = engine::World::current())
        setInstance(*world, std::static_pointer_cast<const UIData>(shared_from_this()));
}

}  // namespace game
