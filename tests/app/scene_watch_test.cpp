// --watch in a real headless run: a designer saves the files of the running
// scene, and the game reloads it, or keeps it and shows why not, until the
// fix (a good save, or the missing file written).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/application.h"
#include "app/scene_watch.h"
#include "engine/core/engine_system.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/presentation/presentation.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui_text.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

// An assets folder of the test's own: the game's files linked in, beside a
// scene and a template written here (in folders of their own, so that the
// writes never reach the game's), which the test changes.
fs::path watchedAssets(const testing_support::TempDir& dir) {
    const fs::path assets = dir.path() / "assets";
    fs::create_directories(assets);
    for (const fs::directory_entry& entry : fs::directory_iterator(ST_ASSETS_DIR)) {
        const fs::path name = entry.path().filename();
        if (name != "templates" && name != "scenes") {
            fs::create_symlink(entry.path(), assets / name);
            continue;
        }
        fs::create_directory(assets / name);
        for (const fs::directory_entry& inside : fs::directory_iterator(entry.path()))
            fs::create_symlink(inside.path(), assets / name / inside.path().filename());
    }
    return assets;
}

constexpr const char* kScene = R"({"format": 1, "entities": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": {"Camera": {"orthographicSize": 5, "backgroundColor": [0.1, 0.1, 0.12]}}},
  {"name": "Sign", "template": "templates/watch/Sign.json"}%s]})";
constexpr const char* kSign = R"({"format": 1, "name": "Sign",
 "components": {"SpriteRenderer": {"picture": "art/hero.png"%s}}%s})";

std::string fill(const char* pattern, const std::string& a, const std::string& b = "") {
    std::string text = pattern;
    text.replace(text.find("%s"), 2, a);
    if (text.find("%s") != std::string::npos) text.replace(text.find("%s"), 2, b);
    return text;
}

// Saves one file at a time, each once the game shows what the last save
// must bring; gives up (and ends the run) after a generous number of frames.
// Counts the steps seen into the test's own variable: the system goes with
// the world when the run ends.
class Designer : public engine::EngineSystem {
public:
    struct Step {
        std::function<void()> save;
        std::function<bool(engine::World&)> seen;
    };
    Designer(std::vector<Step> steps, size_t& seen) : steps_(std::move(steps)), next_(seen) {}

    void onEndOfFrame(engine::World& world) override {
        if (done()) return;
        Step& step = steps_[next_];
        if (!saved_) {
            step.save();
            saved_ = true;
            waited_ = 0;
        } else if (step.seen(world)) {
            saved_ = false;
            if (++next_ == steps_.size()) world.requestQuit("all seen");
        } else if (++waited_ > kPatienceFrames) {
            world.requestQuit("step not seen");
        }
    }
    bool done() const { return next_ == steps_.size(); }

private:
    static constexpr int kPatienceFrames = 600;
    std::vector<Step> steps_;
    size_t& next_;
    bool saved_ = false;
    int waited_ = 0;
};

// Inside the error panel, below the sign. `keepAs`: a name to keep the
// picture under in the build folder, for a person to look at.
engine::Rgba8 panelPixel(engine::World& world, const std::string& keepAs = "") {
    const engine::Image shot = engine::Presentation::of(world).capture();
    if (!keepAs.empty()) engine::savePng(shot, std::string(ST_BUILD_DIR) + "/" + keepAs);
    return shot.at(shot.width / 2, shot.height / 2 + shot.height / 8);
}

}  // namespace

TEST(SceneWatch, AGoodSaveReloadsABrokenOneKeepsTheSceneAndShowsWhyAndTheFixReloads) {
    testing_support::TempDir dir;
    const fs::path assets = watchedAssets(dir);
    dir.write("assets/scenes/WatchTest.json", fill(kScene, ""));
    dir.write("assets/templates/watch/Sign.json", fill(kSign, "", ""));
    app::Options options;
    options.headless = true;
    options.watch = true;
    options.scene = "WatchTest";
    options.assetsDir = assets.string();
    options.prefsPath = (dir.path() / "prefs.json").string();
    options.frames = 5000;
    options.seed = 1;

    engine::Rgba8 before, during, after;
    std::string shownError;
    bool keptDuringError = false;
    auto has = [](engine::World& world, const char* name) { return world.findByName(name) != nullptr; };
    std::vector<Designer::Step> steps{
        {[&] { dir.write("assets/scenes/WatchTest.json", fill(kScene, R"(, {"name": "Added"})")); },
         [&](engine::World& world) { return has(world, "Added"); }},
        {[&] { dir.write("assets/templates/watch/Sign.json", fill(kSign, R"(, "colour": [1, 0, 0, 1])", "")); },
         [&](engine::World& world) {
             engine::Entity* panel = world.findByName("LoadErrorPanel");
             if (!panel) return false;
             shownError = panel->childByName(app::SceneWatch::kMessagePath)->getComponent<engine::UIText>()->text;
             keptDuringError = has(world, "Added") && has(world, "Sign");
             during = panelPixel(world, "scene-watch-error.png");
             return true;
         }},
        {[&] { dir.write("assets/templates/watch/Sign.json", fill(kSign, "", R"(, "children": [{"name": "Flag"}])")); },
         [&](engine::World& world) {
             if (!has(world, "Flag")) return false;
             after = panelPixel(world);
             return !has(world, "LoadErrorPanel");
         }},
        // A scene that names a template not written yet loads once it is.
        {[&] { dir.write("assets/scenes/WatchTest.json", fill(kScene, R"(, {"template": "templates/watch/Flag.json"})")); },
         [&](engine::World& world) { return has(world, "LoadErrorPanel"); }},
        {[&] { dir.write("assets/templates/watch/Flag.json", R"({"format": 1, "name": "NewFlag"})"); },
         [&](engine::World& world) { return has(world, "NewFlag") && !has(world, "LoadErrorPanel"); }},
    };
    const size_t stepCount = steps.size();
    size_t stepsSeen = 0;
    engine::LogCapture log;
    const int status = app::run(options, [&](engine::World& world) {
        before = panelPixel(world);
        world.addOwnedSystem(std::make_unique<Designer>(std::move(steps), stepsSeen));
    });
    ASSERT_EQ(status, 0);
    ASSERT_EQ(stepsSeen, stepCount) << log.joined();

    const std::string error =
        "assets/templates/watch/Sign.json: /components/SpriteRenderer/colour: unknown field of SpriteRenderer";
    EXPECT_TRUE(log.contains(engine::LogLevel::Message,
                             (assets / "scenes/WatchTest.json").string() + " changed: reloading scene WatchTest"))
        << log.joined();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "scene WatchTest not reloaded: " + error)) << log.joined();
    EXPECT_TRUE(log.contains(engine::LogLevel::Message,
                             (assets / "templates/watch/Sign.json").string() + " changed: reloading scene WatchTest"))
        << log.joined();
    EXPECT_EQ(shownError, error);
    EXPECT_TRUE(keptDuringError) << "the running scene stays while its file is broken";
    EXPECT_NE(during, before) << "the error panel is drawn over the scene";
    EXPECT_EQ(after, before) << "the panel is gone once the fix loads";
}
