#pragma once
// The sides of a battle. A team's name is also the tag and the physics layer
// of its units, so the names below are part of the scene files.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/data/field_values.h"

namespace game {

// Per-team arrays are indexed by the value, so only 0 and 1 index them.
enum class Team : int32_t { HeroUnit = 0, EnemyUnit = 1, Other = 2 };

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::Team> {
    static constexpr std::array<std::pair<game::Team, std::string_view>, 3> values{{
        {game::Team::HeroUnit, "HeroUnit"},
        {game::Team::EnemyUnit, "EnemyUnit"},
        {game::Team::Other, "Other"},
    }};
};
}  // namespace engine

namespace game {

// None for a number outside the enumeration (what `EnemyUnit ^ 1` style
// arithmetic on `Other` produces).
inline std::optional<std::string_view> teamName(Team team) {
    for (const auto& [value, name] : engine::EnumNames<Team>::values)
        if (value == team) return name;
    return std::nullopt;
}

}  // namespace game
