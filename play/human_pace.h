#pragma once
// How fast and how precisely the human-paced player of play/human_player.h
// plays: the figures of `--human-interval`, `--human-spread` and
// `--human-miss-px`. The defaults are those of a person playing a level for
// the first time (docs/balance.md).
namespace play {

struct HumanPace {
    double interval = 3.5;  // mean seconds of game time between two orders
    double spread = 1.5;    // each wait is drawn evenly within interval ± spread (never below kShortestWait)
    float missPx = 12;      // a tap lands up to this many screen pixels from where it was aimed

    static constexpr double kShortestWait = 0.5;
};

}  // namespace play
