#pragma once
// --watch: the running scene loads again when its file, or a template or
// data file it read, changes on disk. A change that does not load keeps the
// scene running and lays the loader's error over it (and in the log) until
// the next good save, which loads the scene and takes the error away. The
// store is the run's own throughout: a reload is a scene load like any other.
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/entity_ref.h"
#include "engine/data/file_watch.h"

namespace app {

class SceneWatch : public engine::EngineSystem {
public:
    // The overlay's template and the entity path of its text.
    static constexpr const char* kPanelTemplate = "templates/ui/LoadErrorPanel.json";
    static constexpr const char* kMessagePath = "Panel/Message";

    // Between frames: after the pending scene load, so a scene loaded this
    // frame is the one watched.
    void onEndOfFrame(engine::World& world) override;

private:
    // Watches the files of the scene that is running now, when it has changed.
    void followScene(engine::World& world);
    void showError(engine::World& world, const std::string& error);

    engine::FileWatch watch_;
    std::vector<std::string> sceneFiles_;  // the running scene's, as its load read them
    engine::EntityRef panel_;
};

}  // namespace app
