#pragma once
// What a World is made of beyond its entities: the registered type of each
// component class (for its name and start order), the engine systems that
// every new World gets and the platform's sound output, which the
// application owns. The data module's Registry is one and fills it as the
// modules register, so that the core needs nothing above it:
//
//   registry.component<Health>("Health");      // the type, by name
//   registry.addSystems(installPhysics);       // a system for every World
//   engine::World world(registry, assets);     // installs them, in that order
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class World;
class AudioDevice;

struct RegisteredType {
    std::string name;
    std::type_index type = typeid(void);
    // Earlier orders start first within one batch of start hooks.
    int startOrder() const { return startOrder_; }

protected:
    int startOrder_ = 0;
};

class WorldParts {
public:
    // Adds one engine system, or a few that work together, to a new World.
    using Installer = void (*)(World&);

    // Null for a component class that was not registered.
    const RegisteredType* componentType(std::type_index type) const;
    // Installers run in the order they were added, which is the order in
    // which the World calls the systems' hooks.
    void addSystems(Installer install) { installers_.push_back(install); }
    void installSystems(World& world) const;
    // The sound output of the worlds made from these parts; none plays silently.
    void setAudio(AudioDevice* audio) { audio_ = audio; }
    AudioDevice* audio() const { return audio_; }

protected:
    WorldParts() = default;
    ~WorldParts() = default;
    void addComponentType(const RegisteredType& type) { componentTypes_.push_back(&type); }

private:
    std::vector<const RegisteredType*> componentTypes_;
    std::vector<Installer> installers_;
    AudioDevice* audio_ = nullptr;
};

}  // namespace engine
