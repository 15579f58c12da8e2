/*
 * Binds three command line flags to the fields of the caller's pace, which must outlive the parse:
 * values are written then, a flag not given leaves its field alone, and one out of range is a
 * parse error.
 */
#include "app/human_flags.h"

#include <CLI/CLI.hpp>

namespace app {

void addHumanFlags(CLI::App& cli, play::HumanPace& pace) {
    cli.add_option("--human-interval", pace.interval, "The human player's mean seconds between two orders (default 3.5)")
        ->check(CLI::Range(0.5, 60.0));
    cli.add_option("--human-spread", pace.spread,
                   "Each wait of the human player is drawn within interval ± spread seconds (default 1.5)")
        ->check(CLI::Range(0.0, 60.0));
    cli.add_option("--human-miss-px", pace.missPx,
                   "The human player's taps land up to this many pixels off their aim (default 12)")
        ->check(CLI::Range(0.0f, 200.0f));
}

}  // namespace app
