#pragma once
// One hero icon of the battle HUD: the hero's portrait on the icon's first
// child, the icon's colour on its own UI image. While its hero lives the icon
// listens for the hero's death; while the hero is dead it listens for the
// return instead, so it greys out and comes back with the hero. A tap (bound
// to OnHeroIconClick) raises ActiveOnClick for a living hero only.
//   "Button": {"onClick": [{"component": "HeroIcon", "operation": "OnHeroIconClick"}]}
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {
class UIImage;
}

namespace game {

class HeroIcon : public engine::Component {
public:
    // Raised with the hero when the icon of a living hero is tapped. Empty
    // until the HUD fills it; other listeners (a tutorial) may add to it.
    engine::Event<engine::EntityRef> ActiveOnClick;

    HeroIcon() { ActiveOnClick.clear(); }

    void OnHeroIconClick();
    void setIconSprite(engine::PictureRef sprite);
    void setIconToSelectedColor();
    void setIconToRegularColor();
    void setIconToUnavailableColor();
    // Binds the icon to `newHero` (none unbinds it), forgetting the previous one.
    void setHero(engine::EntityRef newHero);
    engine::EntityRef getHero() const { return _hero; }

    void onDestroy() override;

    static const engine::FieldTable<HeroIcon> fields;

private:
    void setColor(engine::Color color);
    void OnHeroNotAvailiable(engine::EntityRef hero);
    void OnHeroAvailiable(engine::EntityRef hero);
    // Drops whichever of the two subscriptions `hero` holds.
    void forget(engine::EntityRef hero);
    engine::UIImage* portraitImage() const;

    engine::EntityRef _hero;
};

}  // namespace game
