#pragma once
// Constants shared by all game code, fixed at build time. They are 32-bit
// floats on purpose: results computed from them must match to the bit.
#include <string>
#include <vector>

namespace game {

struct GlobalCodeSettings {
    // Step period, in seconds of game time, of the polling routines.
    static constexpr float FRAME_RATE = 0.0167f;
    static constexpr float DESIRED_POS_MARGIN_OF_ERROR = 0.1f;
    // Re-check period of the enemy behaviours, seconds.
    static constexpr float AI_Refresh_Time = 0.5f;
    static constexpr float RESPAWN_TIME = 10.0f;
    // Vertical speed counts for this much of horizontal speed.
    static constexpr float Y_RELATIVE_TO_X = 0.75f;
    // Path agent acceleration while following; negative is the inverse of the
    // time to reach full speed.
    static constexpr float ACCELARATION = -6.0f;
    static constexpr float ACCELARATION_TOWARD_MOVING_ENEMY = -6.0f;
    // Squared speed below which a body counts as still.
    static constexpr float Minumum_Movment_To_Count = 0.2f;

    inline static const std::vector<std::string> Layers_To_RayCast_Ignore{"Terrain", "Ignore Raycast"};
    // Layers that block sight.
    inline static const std::vector<std::string> Layers_To_RayCast_Relate{"Obstacle"};
    inline static const std::vector<std::string> Layers_Teams{"HeroUnit", "EnemyUnit"};
    // What the pointer ray cast can hit.
    inline static const std::vector<std::string> Layers_Mouse_RayCast_Relate{"Terrain", "HeroUnit", "EnemyUnit",
                                                                             "UI"};

    // secs x 59.888 x FRAME_RATE as two float multiplications in that order;
    // 1 gives 1.00013, not 1.
    static float CaclTimeRelativeToFramRate(float secs) {
        float frames = secs * 59.888f;
        return frames * FRAME_RATE;
    }
};

}  // namespace game
