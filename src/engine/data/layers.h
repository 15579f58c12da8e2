#pragma once
// The named physics layers (at most 32) and which of them meet, read from
// assets/layers.json:
//   {"layers": ["Default", ..., "HeroUnit", "EnemyUnit"],
//    "meets": {"Hill": ["HeroUnit", "EnemyUnit"]}}
// A layer listed under "meets" meets only the layers named there; a layer not
// listed meets every layer. Two layers meet when each allows the other.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/load_context.h"

namespace engine {

class Layers {
public:
    static constexpr int kMaxLayers = 32;

    Layers();
    void read(const Json& document, LoadContext& ctx);
    // -1 for an unknown name.
    int index(std::string_view name) const;
    const std::string& name(int layer) const;
    static uint32_t bit(int layer) { return layer >= 0 && layer < kMaxLayers ? (1u << layer) : 0u; }
    // The mask of the named layers; unknown names add nothing.
    uint32_t mask(std::initializer_list<std::string_view> names) const;
    uint32_t mask(const std::vector<std::string>& names) const;
    bool meet(int a, int b) const;
    // Layers that `layer` meets, as a mask.
    uint32_t meetMask(int layer) const { return layer >= 0 && layer < kMaxLayers ? meets_[layer] : 0; }
    int count() const { return static_cast<int>(names_.size()); }

private:
    std::vector<std::string> names_;
    std::array<uint32_t, kMaxLayers> allows_{};
    std::array<uint32_t, kMaxLayers> meets_{};
};

}  // namespace engine
