#include "app/application.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "game_registry.h"
#include "engine/data/assets.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/data/prefs_store.h"
#include "engine/presentation/presentation.h"
#include "engine/data/registry.h"
#include "engine/render/render_target.h"
#include "engine/data/report.h"
#include "engine/data/scene_manager.h"
#include "engine/presentation/window_pacer.h"
#include "engine/core/world.h"
#include "play/autoplayer.h"

namespace app {
namespace {

volatile std::sig_atomic_t g_signal = 0;

void onSignal(int signal) { g_signal = signal; }

constexpr const char* kWindowTitle = "Sugar Tactics";
constexpr const char* kWindowIcon = "art/ui/app_icon_64.png";

// Keeps written values on the device: saves at the end of every frame in
// which the store changed. The world owns it.
class PrefsSaver : public engine::EngineSystem {
public:
    explicit PrefsSaver(engine::PrefsStore& store) : store_(store) {}
    void onEndOfFrame(engine::World&) override { store_.saveIfDirty(); }

private:
    engine::PrefsStore& store_;
};

nlohmann::json buildReport(engine::World& world, uint64_t frames, const std::string& exitReason) {
    nlohmann::json report;
    report["scene"] = world.scenes().activeName();
    report["build_index"] = world.scenes().activeBuildIndex();
    report["frames"] = frames;
    report["game_clock"] = world.clock().gameClock();
    report["real_time"] = world.clock().realTime();
    report["exit_reason"] = exitReason;
    report["seed"] = world.random().seed();
    engine::contributeToReport(world, report);
    return report;
}

bool writeReport(const nlohmann::json& report, const std::string& path) {
    if (path == "-") {
        std::cout << report.dump(2) << std::endl;
        return true;
    }
    std::ofstream out(path);
    out << report.dump(2) << '\n';
    return static_cast<bool>(out);
}

std::optional<uint64_t> frameLimit(const Options& options) {
    if (options.frames) return options.frames;
    if (options.seconds) return static_cast<uint64_t>(*options.seconds / options.fixedDt + 0.5);
    return std::nullopt;
}

// Headless runs draw into memory and play into the dummy sound driver: no
// display and no sound card needed.
void useHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Opens the window or the offscreen target and loads the input script;
// returns the exit status when that fails.
std::optional<int> setUpPresentation(const Options& options, engine::Presentation& presentation) {
    try {
        if (options.headless) {
            presentation.openOffscreen();
        } else {
            presentation.openWindow(kWindowTitle);
            presentation.setWindowIcon(kWindowIcon);
        }
    } catch (const std::runtime_error& e) {
        std::cerr << "sugar-tactics: " << e.what() << "; run with --headless to play without a window\n";
        return 2;
    }
    if (!options.inputPath.empty()) {
        try {
            presentation.playScript(engine::InputScript::load(options.inputPath));
        } catch (const engine::LoadError& e) {
            std::cerr << "sugar-tactics: " << e.what() << "\n";
            return 2;
        }
    }
    if (options.screenshotFrame) presentation.screenshotAtFrame(options.screenshotPath, *options.screenshotFrame);
    // A machine without a sound card plays on silently; the player hears why once.
    if (!options.headless && !engine::AudioDevice::instance().available())
        std::cerr << "sugar-tactics: no sound device found, playing without sound\n";
    return std::nullopt;
}

// A scene named on the command line: a build-list name or index, a scene
// file, or the name of a scene file of the assets' scenes folder that is not
// in the build list (test scenes such as DrawTest).
std::string sceneToOpen(const std::string& asked, const engine::Assets& assets, engine::SceneManager& scenes) {
    if (asked.empty()) return "0";
    std::string unlisted = "scenes/" + asked + ".json";
    if (scenes.buildIndexOf(asked) < 0 && !asked.ends_with(".json") && assets.exists(unlisted))
        return assets.fullPath(unlisted);
    return asked;
}

// A level opened from the command line plays as its level button would have
// opened it, so that the result is recorded for that level.
void chooseLevel(const std::string& asked, const engine::SceneManager& scenes, engine::PrefsStore& store) {
    constexpr int kFirstLevelBuildIndex = 8;
    constexpr int kLevelCount = 10;
    int index = scenes.buildIndexOf(asked);
    if (index < 0) std::from_chars(asked.data(), asked.data() + asked.size(), index);
    if (index < kFirstLevelBuildIndex || index >= kFirstLevelBuildIndex + kLevelCount) return;
    store.setInt("lastLevelCosen", index - kFirstLevelBuildIndex + 1);
    store.setInt("isToLevel", 1);
}

// A desktop to open a window on, or a video driver asked for by name (the
// console's, or the offscreen one of tests); the window itself says the rest.
bool displayAvailable() {
    return std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Shuts the library down after everything that uses it (it is made before
// them): the sound device, then the rest, its link to the desktop included.
struct SdlShutdown {
    ~SdlShutdown() {
        engine::AudioDevice::instance().close();
        SDL_Quit();
    }
};

// Sets up what a run needs before any world exists: the log file, the
// signals, the store, the video drivers. Returns the exit status when the
// run ends here (--dump-prefs, no log file, no display).
std::optional<int> prepareRun(const Options& options, engine::PrefsStore& store) {
    if (!options.logPath.empty() && !engine::openLogFile(options.logPath)) return 2;
    // From here on a signal ends the run through its normal end, which saves.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    store.load();
    if (options.dumpPrefs) {
        std::cout << store.toJson().dump(2) << std::endl;
        return 0;
    }
    if (options.headless) useHeadlessDrivers();
    if (!options.headless && !displayAvailable()) {
        std::cerr << "sugar-tactics: no display found; run with --headless to play without a window\n";
        return 2;
    }
    return std::nullopt;
}

// The store, its saver and the seed, then the window or offscreen target.
// The world owns the saver: its teardown, which tells every system of each
// entity it ends, never calls one that is gone. Returns the exit status
// when the target cannot be opened.
std::optional<int> setUpWorld(const Options& options, engine::World& world, engine::PrefsStore& store) {
    world.setPrefs(&store);
    world.addOwnedSystem(std::make_unique<PrefsSaver>(store));
    world.random().reseed(options.seed ? *options.seed : std::random_device{}());
    return setUpPresentation(options, engine::Presentation::of(world));
}

// Reads the layers and the build list and loads the scene asked for;
// returns the exit status when the data is bad.
std::optional<int> openFirstScene(const Options& options, engine::World& world, engine::PrefsStore& store) {
    try {
        world.assets().layers();
        world.scenes().readBuildList();
        chooseLevel(options.scene, world.scenes(), store);
        world.scenes().loadNow(sceneToOpen(options.scene, world.assets(), world.scenes()));
    } catch (const engine::LoadError& e) {
        std::cerr << "sugar-tactics: " << e.what() << "\n";
        return 2;
    }
    return std::nullopt;
}

struct LoopEnd {
    uint64_t frames = 0;
    std::string reason;
};

// Runs frames until the frame limit, a quit or a signal.
LoopEnd runLoop(const Options& options, engine::World& world) {
    const std::optional<uint64_t> limit = frameLimit(options);
    engine::Presentation& presentation = engine::Presentation::of(world);
    engine::FramePacer pacer;
    for (uint64_t frames = 0;;) {
        if (limit && frames >= *limit) return {frames, options.frames ? "frames" : "seconds"};
        // Headless runs use the fixed frame time; a window follows the clock on the wall.
        double dt = options.headless ? options.fixedDt
                                     : pacer.waitNextFrame(world.clock().targetFrameRate(),
                                                           presentation.target()->displayRefreshRate());
        world.runFrame(dt);
        ++frames;
        if (world.quitRequested()) return {frames, world.quitReason()};
        if (g_signal) return {frames, "signal"};
    }
}

// Without --at-frame (or when the run ended before it) the picture is taken
// at exit. False when it was asked for and could not be written.
bool takeExitScreenshot(const Options& options, engine::Presentation& presentation) {
    if (options.screenshotPath.empty() || (options.screenshotFrame && !presentation.screenshotPending())) return true;
    return presentation.captureTo(options.screenshotPath);
}

// Ends a run that reached its loop the same way whichever way it leaves, an
// escaping exception included: the destroy hooks run (progress is saved
// there), then the store is written.
class EndOfPlay {
public:
    EndOfPlay(engine::World& world, engine::PrefsStore& store) : world_(world), store_(store) {}
    ~EndOfPlay() {
        world_.destroyAllForLoad(true);
        if (store_.dirty()) store_.save();
    }
    EndOfPlay(const EndOfPlay&) = delete;
    EndOfPlay& operator=(const EndOfPlay&) = delete;

private:
    engine::World& world_;
    engine::PrefsStore& store_;
};

// What a run has to write once its play has ended.
struct Outcome {
    nlohmann::json report;
    bool screenshotFailed = false;
};

// Plays the loop, takes the exit screenshot and the report, and ends the play
// (EndOfPlay) on the way out.
Outcome play(const Options& options, engine::World& world, engine::PrefsStore& store) {
    EndOfPlay end(world, store);
    LoopEnd loop = runLoop(options, world);
    Outcome outcome;
    outcome.screenshotFailed = !takeExitScreenshot(options, engine::Presentation::of(world));
    outcome.report = buildReport(world, loop.frames, loop.reason);
    return outcome;
}

// Writes the report; returns the exit status, 1 when the report or the
// screenshot could not be written.
int finish(const Options& options, const Outcome& outcome) {
    if (!options.reportPath.empty() && !writeReport(outcome.report, options.reportPath)) {
        std::cerr << "sugar-tactics: cannot write the report to " << options.reportPath << "\n";
        return 1;
    }
    if (outcome.screenshotFailed) {
        std::cerr << "sugar-tactics: cannot write the screenshot to " << options.screenshotPath << "\n";
        return 1;
    }
    return 0;
}

// The game from its first scene to the end of its loop, in a world made and
// ended within the life of the store.
int playGame(const Options& options, engine::PrefsStore& store, const BeforeLoop& beforeLoop) {
    engine::Registry registry;
    game::registerAll(registry);
    engine::Assets assets(options.assetsDir.empty() ? ST_ASSETS_DIR : options.assetsDir, registry);
    engine::World world(registry, assets);
    if (std::optional<int> status = setUpWorld(options, world, store)) return *status;
    if (std::optional<int> status = openFirstScene(options, world, store)) return *status;
    if (options.autoplay) {
        auto bot = std::make_unique<play::AutoplaySystem>(*options.autoplay);
        bot->start(world);
        world.addOwnedSystem(std::move(bot));
    }
    if (beforeLoop) beforeLoop(world);
    Outcome outcome = play(options, world, store);
    engine::closeLogFile();
    return finish(options, outcome);
}

}  // namespace

int run(const Options& options, const BeforeLoop& beforeLoop) {
    if (options.version) {
        std::cout << "sugar-tactics " << ST_VERSION << "\n";
        return 0;
    }
    SdlShutdown sdlShutdown;
    engine::PrefsStore store(options.prefsPath.empty() ? engine::PrefsStore::defaultPath() : options.prefsPath);
    if (std::optional<int> status = prepareRun(options, store)) return *status;
    return playGame(options, store, beforeLoop);
}

}  // namespace app
