/*
 * Polls the files behind the running scene at the end of each frame and reloads the scene when one
 * changes. A trial load stands between the change and the reload. If it throws, the running scene
 * stays, the error goes to a panel and the watch widens to the files of the failed load.
 */
#include "app/scene_watch.h"

#include <set>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/entity_spec.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_text.h"

namespace app {

void SceneWatch::onEndOfFrame(engine::World& world) {
    followScene(world);
    const std::vector<std::string> changed = watch_.changed();
    if (changed.empty()) return;
    engine::Assets& assets = world.assets();
    engine::SceneManager& scenes = world.scenes();
    assets.forget(changed);
    try {
        (void)assets.loadScene(scenes.activeFile());  // checked before the running scene goes
    } catch (const engine::LoadError& e) {
        engine::logError("scene " + scenes.activeName() + " not reloaded: " + e.what());
        showError(world, e.what());
        // The fix may be in a file that only the failed load reached.
        std::set<std::string> files(sceneFiles_.begin(), sceneFiles_.end());
        files.insert(assets.lastSceneFiles().begin(), assets.lastSceneFiles().end());
        // sceneFiles_ keeps its old value, so while the same scene runs followScene finds the
        // lists equal in the next frame and leaves this wider watch in place.
        watch_.watch({files.begin(), files.end()});
        return;
    }
    engine::logMessage(changed.front() + " changed: reloading scene " + scenes.activeName());
    scenes.reload();
}

void SceneWatch::followScene(engine::World& world) {
    const std::vector<std::string>& files = world.scenes().activeFiles();
    if (files == sceneFiles_) return;
    sceneFiles_ = files;
    watch_.watch(files);
}

void SceneWatch::showError(engine::World& world, const std::string& error) {
    // A further failure while the panel is up reuses it and only replaces its text.
    if (!panel_.exists()) {
        try {
            panel_ = engine::instantiate(world, *world.assets().loadTemplate(kPanelTemplate)).ref();
        } catch (const engine::LoadError& e) {  // the log still has the error
            engine::logError(std::string("cannot show the error: ") + e.what());
            return;
        }
    }
    if (engine::Entity* message = panel_->childByName(kMessagePath))
        if (auto* text = message->getComponent<engine::UIText>()) text->setText(error);
}

}  // namespace app
