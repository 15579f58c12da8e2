#pragma once
// The row of hero icons of the battle HUD: binds the icons to the battle's
// heroes and recolours them when the selection changes. The battle manager
// finds it on the entity "UIManager".
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class HeroIcon;
class UIData;

class UIManager : public engine::Component {
public:
    using IconClick = std::function<void(engine::EntityRef)>;

    // The icon entities, each with a HeroIcon, in display order; when left
    // empty (or its first entry is gone), every entity tagged "HeroIcon".
    std::vector<engine::EntityRef> heoresIcons;
    // The colours to use when no UIData has registered itself.
    std::shared_ptr<UIData> uiData;
    static const engine::FieldTable<UIManager> fields;

    void onCreate() override;
    void onDestroy() override;

    // Icon i shows heroes[i]; icons beyond the heroes are hidden. A tap on an
    // icon calls `onIconClick` with its hero, then recolours the row. Binding
    // again replaces the earlier binding instead of adding to it.
    void SetHeroesIcons(const std::vector<engine::EntityRef>& heroes, const IconClick& onIconClick,
                        engine::EntityRef selectedHero);
    // Selected colour for `selectedHero`'s icon, regular for the other living
    // heroes, not available for the dead.
    void SetSelectColor(engine::EntityRef selectedHero);

private:
    // What one binding added, so that binding again or going away removes it.
    struct Binding {
        engine::EntityRef hero;
        engine::Connection click;  // the click callback on the icon, if any
    };
    void bindIcon(HeroIcon& icon, Binding& binding, engine::EntityRef hero, const IconClick& onIconClick);
    void unbindIcon(HeroIcon* icon, Binding& binding);

    std::vector<Binding> bindings_;  // one per icon of heoresIcons
};

}  // namespace game
