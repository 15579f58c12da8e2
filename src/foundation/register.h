#pragma once
namespace engine {
class Registry;
}

namespace game {
// Hero data assets and the component that refers to them.
void registerFoundationComponents(engine::Registry& registry);
}  // namespace game
