#pragma once
// The engine's modules, bottom to top, with their levels: a module includes
// itself and the modules of lower levels only. scripts/check_includes.py
// enforces the same order and docs/architecture.md draws it; the docs check
// (scripts/check_docs.py) compares all three through --dump-registry.
#include <array>
#include <string_view>

namespace engine {

struct EngineModule {
    std::string_view name;
    int level;
};

inline constexpr std::array<EngineModule, 10> kEngineModules{{{"core", 1},
                                                              {"data", 2},
                                                              {"input", 3},
                                                              {"audio", 3},
                                                              {"physics", 3},
                                                              {"navigation", 4},
                                                              {"render", 5},
                                                              {"ui", 6},
                                                              {"animation", 7},
                                                              {"presentation", 8}}};

}  // namespace engine
