#pragma once
// Scripted input (--input FILE): one JSON object a line, each an event of the
// primary pointer or of a touch, at a frame number or at a game time, at a
// screen position in pixels or at a world position:
//   {"frame": 30, "pointer": "down", "x": 270, "y": 480}
//   {"frame": 31, "pointer": "up"}
//   {"time": 2.5, "pointer": "tap", "world": [0.5, -1.2]}
//   {"frame": 40, "touch": "began", "finger": 0, "x": 100, "y": 700}
//   {"frame": 45, "touch": "moved", "finger": 0, "x": 120, "y": 690}
//   {"frame": 50, "touch": "ended", "finger": 0}
//   {"frame": 60, "key": "back"}
//   {"frame": 70, "focus": "lost"}                   (or "gained")
// pointer: down, up, move, tap (down and up in the same frame);
// touch: began, moved, ended, cancelled, tap (began, and ended a frame later).
// An event without a position happens where its pointer or finger last was.
// "frame" counts frames from 1; "time" is the game clock in seconds (it stands
// still at time scale 0). Blank lines are skipped. Events go through the same
// queue as window events, so the game cannot tell them apart. A line is at
// most kMaxLineBytes long and nested at most kMaxJsonNesting deep; the script
// is a regular file (not a folder, a device or a pipe).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class InputScript {
public:
    // An event line is some 80 bytes; this leaves room for any spacing.
    static constexpr std::size_t kMaxLineBytes = 4096;

    // Both throw LoadError naming the file and line of a bad event.
    static InputScript load(const std::string& path);
    static InputScript parse(const std::string& text, const std::string& name);
    // Adds line `number` of the script `name`, an event as in the files
    // above; throws LoadError naming both when it is not one. Returns the
    // event's frame, none when it is due at a game time.
    std::optional<uint64_t> addLine(const std::string& line, const std::string& name, int number);
    // An event as a line of a script: what addLine reads back into the same
    // event, due at `frame`. `finger` is the script's number of a touch.
    static std::string formatLine(uint64_t frame, const InputEvent& event, int64_t finger);

    // Positions in screen pixels ("x", "y") go through `mapping` on their way
    // to the queue: a recording made in another window size (see
    // Presentation::playScript).
    void setScreenMapping(std::function<Vec2(Vec2)> mapping) { screenMapping_ = std::move(mapping); }

    // World positions to screen pixels; none when that is impossible (no camera).
    using WorldToScreen = std::function<std::optional<Vec2>(Vec2)>;
    // Queues every event due at `frame` / `gameClock` in file order. Costs
    // the events it sends, not the whole script: a replay of millions of
    // events takes time in proportion to its events and frames.
    void deliver(uint64_t frame, double gameClock, const WorldToScreen& toScreen, Input& input);
    bool finished() const;

private:
    struct Scripted {
        int line = 0;
        std::optional<uint64_t> frame;
        std::optional<double> time;
        InputEvent::Kind kind = InputEvent::Kind::PointerMove;
        bool tap = false;
        int64_t finger = -1;  // -1: the pointer
        std::optional<Vec2> screen, world;
    };
    static Scripted parseLine(const std::string& line, const std::string& where);
    void send(const Scripted& e, const WorldToScreen& toScreen, Input& input);
    struct Queue;
    // Moves the queue's cursor past every event now due, adding them to `due`.
    void takeDue(Queue& queue, const std::function<bool(const Scripted&)>& isDue, std::vector<size_t>& due);

    // The events in file order; the ones due at a frame and the ones due at
    // a game time each in the order they fall due, with a cursor at the
    // first one not sent yet. What is due is always a run from the cursor
    // on, since frames and the game clock never go back.
    std::vector<Scripted> events_;
    struct Queue {
        std::vector<size_t> order;  // indices into events_, by when they fall due
        size_t next = 0;
        bool sorted = true;
    };
    Queue byFrame_, byTime_;
    std::vector<InputEvent> pending_;  // the ends of touch taps, sent a frame later
    std::map<int64_t, Vec2> lastPosition_;
    std::function<Vec2(Vec2)> screenMapping_;
};

}  // namespace engine
