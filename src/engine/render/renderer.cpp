#include "engine/render/renderer.h"

namespace engine {

FieldTable<Renderer> Renderer::commonFields() {
    return {
        field("color", &Renderer::color),
        field("visible", &Renderer::visible),
        field("order", &Renderer::order),
    };
}

}  // namespace engine
