#include "app/application.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "app/platform.h"
#include "app/recording.h"
#include "app/registry_dump.h"
#include "app/scene_watch.h"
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
#include "progress/language_choice.h"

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

// What a run records or replays, beside its options.
struct Session {
    std::optional<Recording> replay;
    std::unique_ptr<RecordingWriter> recorder;
    // A replay plays on a copy of the recorded store in a folder of its own,
    // so that it never changes the player's progress.
    std::filesystem::path replayFolder;
    ~Session() {
        std::error_code ignored;
        if (!replayFolder.empty()) std::filesystem::remove_all(replayFolder, ignored);
    }
};

std::optional<uint64_t> frameLimit(const Options& options, const Session& session) {
    if (session.replay) return session.replay->end ? session.replay->end->frames : session.replay->lastFrame;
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
std::optional<int> setUpPresentation(const Options& options, Session& session, engine::Presentation& presentation,
                                     engine::AudioDevice* audio) {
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
    if (session.replay) {
        presentation.playFieldScript(std::move(session.replay->input));
        presentation.ignoreWindowInput();
    } else if (!options.inputPath.empty()) {
        try {
            presentation.playScript(engine::InputScript::load(options.inputPath));
        } catch (const engine::LoadError& e) {
            std::cerr << "sugar-tactics: " << e.what() << "\n";
            return 2;
        }
    }
    if (session.recorder)
        presentation.recordInput([&recorder = *session.recorder](uint64_t frame, const engine::InputEvent& e) {
            recorder.event(frame, e);
        });
    if (options.screenshotFrame) presentation.screenshotAtFrame(options.screenshotPath, *options.screenshotFrame);
    // A machine without a sound card plays on silently; the player hears why once.
    if (!options.headless && !(audio && audio->available()))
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
// them, the platform's sound device included), its link to the desktop too.
struct SdlShutdown {
    ~SdlShutdown() { SDL_Quit(); }
};

// A dump changes nothing on the disk: an unusable file stays where it is.
int dumpStore(engine::PrefsStore& store) {
    if (std::string problem = store.loadWithoutChanges(); !problem.empty()) {
        std::cerr << "sugar-tactics: cannot dump the store: " << problem << "\n";
        return 2;
    }
    std::cout << store.toJson().dump(2) << std::endl;
    return 0;
}

// Sets up what a run needs before any world exists: the log file, the
// signals, the store, the video drivers. Returns the exit status when the
// run ends here (--dump-prefs, no log file, no display).
std::optional<int> prepareRun(const Options& options, engine::PrefsStore& store, engine::Log& log) {
    if (!options.logPath.empty() && !log.openFile(options.logPath)) return 2;
    // From here on a signal ends the run through its normal end, which saves.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Progress that is not being kept is worth a line even without a log file.
    store.onFault([](const std::string& line) { std::cerr << "sugar-tactics: " << line << "\n"; });
    if (options.dumpPrefs) return dumpStore(store);
    store.load();
    if (options.headless) useHeadlessDrivers();
    if (!options.headless && !displayAvailable()) {
        std::cerr << "sugar-tactics: no display found; run with --headless to play without a window\n";
        return 2;
    }
    return std::nullopt;
}

// The store, its saver and the seed (a replay's is the recorded one). The
// world owns the saver: its teardown, which tells every system of each
// entity it ends, never calls one that is gone.
void setUpWorld(const Options& options, const Session& session, engine::World& world, engine::PrefsStore& store) {
    world.setPrefs(&store);
    world.addOwnedSystem(std::make_unique<PrefsSaver>(store));
#ifdef __EMSCRIPTEN__
    // A page has nothing to end into: a quit would leave it a dead screen.
    world.setQuitAllowed(false);
#endif
    if (session.replay)
        world.random().reseed(session.replay->header["seed"].get<uint64_t>());
    else
        world.random().reseed(options.seed ? *options.seed : std::random_device{}());
}

// The first line of a recording: what the run starts from.
nlohmann::json recordingHeader(const Options& options, engine::World& world, engine::PrefsStore& store) {
    return {{"recording", "sugar-tactics"},
            {"version", ST_VERSION},
            {"seed", world.random().seed()},
            {"scene", options.scene},
            {"frame_time", options.headless ? nlohmann::json(options.fixedDt) : nlohmann::json()},
            {"prefs", store.toJson()}};
}

// Reads the layers and the build list, starts the recording, opens the window
// or the offscreen target and loads the scene asked for (a replay's is the
// recorded one); returns the exit status when the data is bad or the target
// or the recording cannot be opened.
std::optional<int> openFirstScene(const Options& options, Session& session, engine::World& world,
                                  engine::PrefsStore& store) {
    const std::string scene = session.replay ? session.replay->header["scene"].get<std::string>() : options.scene;
    try {
        world.assets().layers();
        world.scenes().readBuildList();
        game::applyLanguage(world, options.language.empty() ? game::languageSetting(&store) : options.language);
        chooseLevel(scene, world.scenes(), store);
        // The store as the first scene finds it: what a replay starts from.
        if (!options.recordPath.empty())
            session.recorder =
                std::make_unique<RecordingWriter>(options.recordPath, recordingHeader(options, world, store));
        if (std::optional<int> status = setUpPresentation(options, session, engine::Presentation::of(world), world.audio()))
            return status;
        world.scenes().loadNow(sceneToOpen(scene, world.assets(), world.scenes()));
    } catch (const engine::LoadError& e) {
        std::cerr << "sugar-tactics: " << e.what() << "\n";
        return 2;
    } catch (const std::runtime_error& e) {  // the recording cannot be written
        std::cerr << "sugar-tactics: " << e.what() << "\n";
        return 2;
    }
    return std::nullopt;
}

struct LoopEnd {
    uint64_t frames = 0;
    std::string reason;
};

// Why a run that reached its frame limit ended: a replay ends as its recording did.
std::string limitReason(const Options& options, const Session& session) {
    if (session.replay) return session.replay->end ? session.replay->end->exitReason : "end of recording";
    return options.frames ? "frames" : "seconds";
}

// Runs frames until the frame limit, a quit or a signal.
LoopEnd runLoop(const Options& options, Session& session, engine::World& world) {
    const std::optional<uint64_t> limit = frameLimit(options, session);
    engine::Presentation& presentation = engine::Presentation::of(world);
    engine::FramePacer pacer;
    for (uint64_t frames = 0;;) {
        if (limit && frames >= *limit) return {frames, limitReason(options, session)};
        // Headless runs use the fixed frame time; a window follows the clock on
        // the wall, and a replay in a window keeps its pace but plays the
        // recorded frame times.
        double dt = options.headless ? options.fixedDt
                                     : pacer.waitNextFrame(world.clock().targetFrameRate(),
                                                           presentation.target()->displayRefreshRate());
        if (session.replay) dt = session.replay->frameTimeOf(frames + 1);
        if (session.recorder) session.recorder->frame(frames + 1, dt);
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
Outcome play(const Options& options, Session& session, engine::World& world, engine::PrefsStore& store) {
    EndOfPlay end(world, store);
    LoopEnd loop = runLoop(options, session, world);
    Outcome outcome;
    outcome.screenshotFailed = !takeExitScreenshot(options, engine::Presentation::of(world));
    outcome.report = buildReport(world, loop.frames, loop.reason);
    if (session.recorder) session.recorder->end(loop.frames, loop.reason, outcome.report);
    return outcome;
}

// A replay that went another way than its recording says so and fails: a
// wrong battle is never played as if it were the recorded one.
int checkReplay(const Options& options, const Session& session, const nlohmann::json& report) {
    if (session.recorder && !session.recorder->good()) {
        std::cerr << "sugar-tactics: cannot write the recording to " << options.recordPath << "\n";
        return 1;
    }
    if (!session.replay) return 0;
    if (!session.replay->end) {
        std::cerr << "sugar-tactics: " << options.replayPath << " has no end line (the recorded run was killed); "
                  << "played its " << session.replay->lastFrame << " recorded frames\n";
        return 0;
    }
    const std::string reason = report.value("exit_reason", "");
    const bool stoppedEarly = reason == "window closed" || reason == "signal";
    if (stoppedEarly && report.value("frames", uint64_t{0}) < session.replay->end->frames) {
        std::cerr << "sugar-tactics: the replay of " << options.replayPath << " was stopped at frame "
                  << report["frames"] << " of " << session.replay->end->frames << "\n";
        return 0;
    }
    std::string difference = firstDifference(session.replay->end->report, report);
    if (difference.empty()) return 0;
    std::cerr << "sugar-tactics: " << options.replayPath << ": the replay went another way than the recording, "
              << difference << "\n";
    return 1;
}

// Writes the report; returns the exit status, 1 when the report or the
// screenshot could not be written.
int finish(const Options& options, const Session& session, const Outcome& outcome) {
    if (!options.reportPath.empty() && !writeReport(outcome.report, options.reportPath)) {
        std::cerr << "sugar-tactics: cannot write the report to " << options.reportPath << "\n";
        return 1;
    }
    if (outcome.screenshotFailed) {
        std::cerr << "sugar-tactics: cannot write the screenshot to " << options.screenshotPath << "\n";
        return 1;
    }
    return checkReplay(options, session, outcome.report);
}

// The game from its first scene to the end of its loop, in a world made and
// ended within the life of the store.
int playGame(const Options& options, Session& session, engine::PrefsStore& store, Platform& platform,
             const BeforeLoop& beforeLoop) {
    engine::Registry registry;
    game::registerAll(registry);
    registry.setAudio(&platform.audio);
    engine::Assets assets(options.assetsDir.empty() ? ST_ASSETS_DIR : options.assetsDir, registry);
    engine::World world(registry, assets);
    setUpWorld(options, session, world, store);
    if (std::optional<int> status = openFirstScene(options, session, world, store)) return *status;
    if (options.autoplay) {
        auto bot = std::make_unique<play::AutoplaySystem>(*options.autoplay, options.humanPace, world.random().seed());
        bot->start(world);
        world.addOwnedSystem(std::move(bot));
    }
    if (options.watch) world.addOwnedSystem(std::make_unique<SceneWatch>());
    if (beforeLoop) beforeLoop(world);
    Outcome outcome = play(options, session, world, store);
    platform.log.closeFile();
    return finish(options, session, outcome);
}

// A new folder of its own for a replay's store.
std::filesystem::path replayFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sugar-tactics-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the replay's store");
    return pattern;
}

std::string storePath(const Options& options, const Session& session) {
    if (session.replay) return (session.replayFolder / "prefs.json").string();
    return options.prefsPath.empty() ? engine::PrefsStore::defaultPath() : options.prefsPath;
}

}  // namespace

int run(const Options& options, const BeforeLoop& beforeLoop) {
    if (options.version) {
        std::cout << "sugar-tactics " << ST_VERSION << "\n";
        return 0;
    }
    if (options.dumpRegistry) {
        std::cout << dumpRegistry().dump(2) << std::endl;
        return 0;
    }
    SdlShutdown sdlShutdown;
    Platform platform;
    Session session;
    if (!options.replayPath.empty()) {
        try {
            session.replay = Recording::load(options.replayPath, ST_VERSION);
        } catch (const engine::LoadError& e) {
            std::cerr << "sugar-tactics: " << e.what() << "\n";
            return 2;
        }
        if (session.replay->tornLine)
            std::cerr << "sugar-tactics: " << options.replayPath << ":" << session.replay->tornLine
                      << ": the last line is torn (the recorded run was cut off while writing it); "
                      << "playing the whole lines before it\n";
        session.replayFolder = replayFolder();
    }
    engine::PrefsStore store(storePath(options, session));
    if (std::optional<int> status = prepareRun(options, store, platform.log)) return *status;
    if (session.replay) session.replay->fillStore(store);
    return playGame(options, session, store, platform, beforeLoop);
}

}  // namespace app
