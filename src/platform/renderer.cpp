/*
 * Defines the table that offers the renderer's shared fields by name.
 */
#include "platform/renderer.h"

namespace engine {

const FieldTable<Renderer> Renderer::fields{
    field("color", &Renderer::color),
    field("visible", &Renderer::visible),
    field("order", &Renderer::order),
};

}  // namespace engine
