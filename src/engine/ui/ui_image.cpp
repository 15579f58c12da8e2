/*
 * Draws an image element as a texture or a flat rectangle, cut to its fill fraction.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/render/render_painter.h"
#include "engine/render/render_textures.h"

namespace engine {

const FieldTable<UIImage> UIImage::fields(UIElement::commonFields(), {
                                                                 field("picture", &UIImage::picture),
                                                                 field("fillAmount", &UIImage::fillAmount),
                                                             });

void UIImage::setFillAmount(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }

void UIImage::drawUI(Painter& painter, const UIPlacement& at) {
    // Clamped again because the field is public and can be loaded or assigned without going
    // through setFillAmount.
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    // A picture that is set but yields no texture draws nothing; only an unset one gets the
    // rectangle, where a width of 200 at 0.25 gives 50.
    if (const TextureInfo* t = painter.textures().get(picture)) {
        painter.picture(t->texture, at.rect, color, fill);
    } else if (!picture && fill > 0) {
        painter.rect({at.rect.x, at.rect.y, at.rect.w * fill, at.rect.h}, color);
    }
}

}  // namespace engine
