#pragma once
namespace engine {
class Registry;
}

namespace game {
// The unit controller and the debuffs, and the units list of the run report.
void registerControllerComponents(engine::Registry& registry);
}  // namespace game
