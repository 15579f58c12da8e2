#pragma once
namespace engine {
class Component;
}

namespace game {

// Sets the circle trigger area on the scanner's own entity to the unit's
// range minus `shrink`, once, from the hero data of the scanner's entity or
// its nearest parent that has one. A missing piece is a faulty unit
// template: logged, and the radius stays as authored.
void setSensingRadius(const engine::Component& scanner, float shrink);

}  // namespace game
