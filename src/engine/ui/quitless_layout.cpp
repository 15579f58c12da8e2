/*
 * Adjusts a menu once, at creation, from the world's answer on quitting.
 */
#include "engine/ui/quitless_layout.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/ui/ui_element.h"

namespace engine {

const FieldTable<QuitlessLayout> QuitlessLayout::fields{
    field("panel", &QuitlessLayout::panel),
    field("gap", &QuitlessLayout::gap),
};

void QuitlessLayout::onCreate() {
    if (world().quitAllowed()) return;
    Entity* frame = panel.get();
    if (auto* element = frame ? frame->getComponent<UIElement>() : nullptr) element->size.y -= gap;
    for (const EntityRef& child : entity().children()) {
        Entity* e = child.get();
        // The panel stays put: with its pivot centred, a gap of 120 already lowers its top edge by
        // 60, the distance the others move.
        if (!e || e == frame) continue;
        Vec3 p = e->localPosition();
        e->setLocalPosition({p.x, p.y - gap / 2, p.z});
    }
}

}  // namespace engine
