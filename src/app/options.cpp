/*
 * Turns the command line into an Options, or into an exit status when the run should not start.
 * Flags are first declared and bound to fields of the result, then the rules on which flags
 * exclude each other are set, and parsing comes last and fills the fields. What needs converting,
 * the bot's name and the simulate options, is copied over after the parse. Fields whose flag is
 * absent keep the defaults they came with.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/human_flags.h"
#include "app/simulate_command.h"

namespace app {

std::optional<int> parseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"Sugar Tactics: real-time tactics with three heroes, sugar and a countdown.", "sugar-tactics"};
    cli.add_option("--scene", out.scene, "Scene to open: a name of the build list, a build index, or a scene file");
    cli.add_flag("--headless", out.headless, "No window and no audio device: draw offscreen, fixed frame time");
    cli.add_option("--fixed-dt", out.fixedDt, "Frame time of headless runs in seconds (default 1/60)")
        ->check(CLI::Range(1e-4, 1.0));
    // Frames, seconds, seed and the screenshot frame are optionals, so a given 0 can be told from
    // a flag left out.
    cli.add_option("--frames", out.frames, "End after N frames");
    cli.add_option("--seconds", out.seconds, "End after S simulated seconds of real time (S / frame time frames)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", out.seed, "Seed of the random generator (same seed and input: the same run)");
    cli.add_option("--prefs", out.prefsPath, "Preference store file (default: $XDG_DATA_HOME/sugar-tactics/prefs.json)");
    cli.add_option("--log", out.logPath, "Write the debug log to FILE");
    cli.add_option("--input", out.inputPath, "Scripted pointer and touch input (one JSON object a line)");
    cli.add_option("--screenshot", out.screenshotPath, "Write a PNG of what the player sees to FILE");
    cli.add_option("--at-frame", out.screenshotFrame, "Frame at which --screenshot is taken (default: at exit)");
    cli.add_option("--report", out.reportPath, "Write a JSON report at exit to FILE, or - for standard output");
    cli.add_option("--record", out.recordPath,
                   "Record the run to FILE: its seed, version, scene, store and every input event");
    auto* replay = cli.add_option("--replay", out.replayPath,
                                  "Play the recording FILE again, ending with the report it recorded");
    cli.add_option("--assets", out.assetsDir, "Assets folder (default: the one the game was built with)");
#ifndef __EMSCRIPTEN__
    // A page has no scene files of its own to edit.
    cli.add_flag("--watch", out.watch,
                 "Reload the scene when its file, or a template or data file it uses, changes on disk");
#endif
    cli.add_option("--language", out.language,
                   "Speak this language (en, es, or auto for the system's) instead of the one the settings chose; "
                   "the store keeps its choice");
    cli.add_flag("--dump-prefs", out.dumpPrefs, "Print the preference store as JSON and exit");
    cli.add_flag("--dump-registry", out.dumpRegistry,
                 "Print the registered components and data types with their fields, the engine systems and "
                 "the engine's module order as JSON, and exit");
    // Like the dump flags, this just sets a field: parsing goes on and the function returns
    // nothing, so acting on it is up to the caller.
    cli.add_flag("--version", out.version, "Print the version and exit");
    std::string autoplay;
    // The name is checked against the list during the parse, so strategyNamed() below gets a known
    // one. The exclusion looks --input up by name, so that flag has to be declared earlier.
    cli.add_option("--autoplay", autoplay, "A bot plays the heroes' side by taps: " + strategyList())
        ->check(CLI::IsMember(strategyNames()))
        ->excludes("--input");
    addHumanFlags(cli, out.humanPace);
    // A replay takes its scene, seed, frame time, input (a bot's taps too) and length from the recording.
    // Its store is a copy of the recorded one, so it takes no --prefs either.
    for (const char* flag :
         {"--scene", "--seed", "--fixed-dt", "--input", "--frames", "--seconds", "--record", "--prefs",
          "--autoplay"})
        replay->excludes(cli.get_option(flag));
    // Takes the parser before the parse, and is asked for its options after it.
    SimulateCommand simulate(cli);
    try {
        cli.parse(argc, argv);
        // An empty name means the flag was not given, and out.autoplay then stays unset.
        if (!autoplay.empty()) out.autoplay = play::strategyNamed(autoplay);
        out.simulate = simulate.options();
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "sugar-tactics: " << e.what() << "\n" << "Run with --help for the flags.\n";
        return 2;
    }
    // Testing the optional, not its value, makes --at-frame 0 count as given too.
    if (out.screenshotFrame && out.screenshotPath.empty()) {
        std::cerr << "sugar-tactics: --at-frame needs --screenshot\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace app
