/*
 * Lists the fields that sprites and world texts pass on to their own tables.
 */
#include "engine/render/renderer.h"

#include "engine/data/fields.h"

namespace engine {

FieldTable<Renderer> Renderer::commonFields() {
    return {
        field("color", &Renderer::color),
        field("visible", &Renderer::visible),
        field("order", &Renderer::order),
    };
}

}  // namespace engine
