#pragma once
// Writes the world's preference store to disk the moment the game loses
// focus or goes to the background, after the components' focus hooks have
// written to it: a phone may kill the game there without any exit. Every
// World has one (the Registry installs it).
#include "engine/core/engine_system.h"

namespace engine {

class PrefsFocusSaver final : public EngineSystem {
public:
    static void install(World& world);
    void onApplicationFocus(World& world, bool hasFocus) override;
};

}  // namespace engine
