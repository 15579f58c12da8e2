#pragma once
// The flags of the human-paced player's pace, which `--autoplay human` and
// `simulate --strategy human` both take.
#include "play/human_pace.h"

namespace CLI {
class App;
}

namespace app {

// Adds --human-interval, --human-spread and --human-miss-px to `cli`, read into `pace`.
void addHumanFlags(CLI::App& cli, play::HumanPace& pace);

}  // namespace app
