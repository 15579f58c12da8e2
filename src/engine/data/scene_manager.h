#pragma once
// The build list of scenes (assets/build.json) and scene changes. A load
// asked for during play takes effect at the end of the frame: the new scene
// is read and checked first (a bad file keeps the current scene running and
// logs the error), then the old scene's entities are destroyed (their destroy
// hooks run) before the new scene's creation hooks. Entities kept on load
// survive with their components and routines.
//
//   {"scenes": [{"name": "OpeningScene", "file": "scenes/OpeningScene.json"},
//               {"name": "Tutorial1.1"}, ...]}
// An entry without a file loads the stand-in scene (scenes/StandIn.json)
// under the entry's name, so every scene change lands somewhere.
//
// A scene that needs files still arriving (the browser build's later
// package) is loaded once they are in; until then the current scene runs on.
//
// Every World has one, as an engine system (the Registry installs it), and
// hands it out as world.scenes().
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class World;

class SceneManager final : public EngineSystem {
public:
    static constexpr const char* kStandInFile = "scenes/StandIn.json";

    explicit SceneManager(World& world) : world_(world) {}
    static void install(World& world);

    // Reads assets/build.json; throws LoadError.
    void readBuildList();
    int sceneCount() const { return static_cast<int>(entries_.size()); }
    const std::string& activeName() const { return activeName_; }
    // -1 for a scene loaded from a file outside the build list.
    int activeBuildIndex() const { return activeIndex_; }
    int buildIndexOf(std::string_view name) const;
    // The active scene's file (relative to the assets folder, or absolute),
    // and every file its load read (full paths).
    const std::string& activeFile() const { return activeFile_; }
    const std::vector<std::string>& activeFiles() const { return activeFiles_; }
    std::string nameAt(int buildIndex) const;

    // Loads at once (start-up); a name, a build index in decimal, or the path
    // of a scene file. Throws LoadError on a bad name or file.
    void loadNow(const std::string& nameIndexOrPath);

    // Loads at the end of the current frame.
    void load(std::string_view name);
    void load(int buildIndex);
    void loadFile(std::string path);
    void reload();
    bool loadPending() const { return pending_.has_value(); }
    // A load held because the scene needs files that are still arriving
    // (arriving_files.h): the current scene runs on, and the load is tried
    // again each time more of them are in.
    bool waitingForFiles() const { return waitingFor_.has_value(); }
    // Frame step 9, after the end-of-frame destruction.
    void onPendingLoad(World& world) override;

private:
    struct Entry {
        std::string name;
        std::string file;
    };
    struct Target {
        std::string name;
        int index = -1;
        std::string file;
    };
    std::optional<Target> resolve(const std::string& nameIndexOrPath) const;
    void switchTo(const Target& target);
    void hold(std::string what);

    World& world_;
    std::vector<Entry> entries_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::string activeFile_;
    std::vector<std::string> activeFiles_;
    std::optional<std::string> pending_;
    std::optional<std::size_t> waitingFor_;  // files still arriving at the held load's last try
};

}  // namespace engine
