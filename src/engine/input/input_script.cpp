/*
 * Turns lines of JSON into input events and queues them on Input as their frame or game time
 * comes. Each line is checked in full when it is added, and a fault throws a LoadError with the
 * script's name and line number. Events stay in file order in one list, while two queues of
 * indices, one by frame and one by time, tell what is due next. deliver() takes the due ones from
 * both and sends them in file order; it also sends the touch ends left over from its previous
 * call. formatLine() goes the other way and writes an event as a line that parses again.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/line_file.h"
#include "engine/data/load_context.h"
#include "engine/data/nested_json.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// One word of the script and the event it starts; a tap also sends the matching release.
struct Verb {
    const char* name;
    Kind kind;
    bool tap;
};
constexpr Verb kPointerVerbs[] = {{"down", Kind::PointerDown, false},
                                  {"up", Kind::PointerUp, false},
                                  {"move", Kind::PointerMove, false},
                                  {"tap", Kind::PointerDown, true}};
constexpr Verb kTouchVerbs[] = {{"began", Kind::TouchDown, false},
                                {"moved", Kind::TouchMove, false},
                                {"ended", Kind::TouchUp, false},
                                {"cancelled", Kind::TouchCancel, false},
                                {"tap", Kind::TouchDown, true}};

template <size_t N>
const Verb* findVerb(const Verb (&verbs)[N], const std::string& name) {
    for (const Verb& v : verbs)
        if (name == v.name) return &v;
    return nullptr;
}

// The other kinds, a release or a cancel, may leave the place out and then happen where the
// pointer or finger last was.
bool needsPosition(Kind k) { return k == Kind::PointerDown || k == Kind::TouchDown || k == Kind::PointerMove || k == Kind::TouchMove; }

// The keys of all kinds of event together; which of them may be combined is checked by the readers
// below.
constexpr std::string_view kEventKeys[] = {"frame", "time", "pointer", "touch", "finger", "x", "y", "world", "key", "focus"};

[[noreturn]] void fail(const std::string& where, const std::string& fault) { throw LoadError(where + ": " + fault); }

// "\r" counts as blank, so an empty line with a Windows line end is skipped too.
bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// A line's event object, with no key that no event has.
Json parseEvent(const std::string& line, const std::string& where) {
    Json j;
    try {
        j = parseNestedJson<Json>(line);
    } catch (const JsonTooDeep&) {
        fail(where, tooDeepText());
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond any double
        fail(where, std::string("invalid JSON: ") + e.what());
    }
    if (!j.is_object()) fail(where, "expected an object, got " + j.dump());
    rejectUnknownKeys(j, kEventKeys, where);
    return j;
}

// When the event is due: at a frame number or at a game time.
struct Due {
    // readDue() sets exactly one of the two, and addLine() picks the queue by it.
    std::optional<uint64_t> frame;
    std::optional<double> time;
};

Due readDue(const Json& j, const std::string& where) {
    // The two are equal when both keys are there and when neither is, so one test refuses both
    // cases.
    if (j.contains("frame") == j.contains("time")) fail(where, "give either \"frame\" or \"time\"");
    if (j.contains("frame")) {
        // Refuses -1, and also 3.0, which JSON reading keeps as a decimal.
        if (!j["frame"].is_number_unsigned()) fail(where, "\"frame\" must be a frame number (0 or more)");
        return {j["frame"].get<uint64_t>(), std::nullopt};
    }
    if (!j["time"].is_number() || j["time"].get<double>() < 0)
        fail(where, "\"time\" must be seconds of game time (0 or more)");
    return {std::nullopt, j["time"].get<double>()};
}

// A key event names its key and nothing else.
void checkKeyEvent(const Json& j, const std::string& where) {
    // Two keys are this one and the "frame" or "time" that readDue() has already made sure of, so
    // readDue() has to run first.
    if (j.size() != 2 || j["key"] != "back") fail(where, "a key event is {\"frame\" or \"time\", \"key\": \"back\"}");
}

// A focus event says whether the focus was lost or gained, and nothing else.
Kind readFocus(const Json& j, const std::string& where) {
    if (j.size() != 2 || (j["focus"] != "lost" && j["focus"] != "gained"))
        fail(where, "a focus event is {\"frame\" or \"time\", \"focus\": \"lost\" or \"gained\"}");
    return j["focus"] == "lost" ? Kind::FocusLost : Kind::FocusGained;
}

const Verb& readVerb(const Json& j, const std::string& where) {
    // Key and focus events have left parseLine() by now, so exactly one of these two must be
    // present.
    if (j.contains("pointer") == j.contains("touch")) fail(where, "give either \"pointer\", \"touch\" or \"key\"");
    bool touch = j.contains("touch");
    const Json& name = touch ? j["touch"] : j["pointer"];
    const Verb* verb = name.is_string() ? (touch ? findVerb(kTouchVerbs, name.get<std::string>())
                                                 : findVerb(kPointerVerbs, name.get<std::string>()))
                                        : nullptr;
    if (!verb)
        fail(where, touch ? "\"touch\" must be began, moved, ended, cancelled or tap"
                          : "\"pointer\" must be down, up, move or tap");
    return *verb;
}

// A touch's finger; -1 for the pointer.
int64_t readFinger(const Json& j, const std::string& where) {
    if (j.contains("touch")) {
        // A number from 2^63 up turns negative in the conversion and is refused as well.
        if (!j.contains("finger") || !j["finger"].is_number_integer() || j["finger"].get<int64_t>() < 0)
            fail(where, "a touch needs \"finger\", a number 0 or more");
        return j["finger"].get<int64_t>();
    }
    if (j.contains("finger")) fail(where, "\"finger\" belongs to touches");
    // Lies outside the range of fingers, so the pointer has a last position of its own in send().
    return -1;
}

// Where the event happens, in screen pixels or in the world; neither: where
// its pointer or finger last was.
struct Place {
    std::optional<Vec2> screen, world;
};

Place readPlace(const Json& j, const Verb& verb, const std::string& where) {
    if (j.contains("world") && (j.contains("x") || j.contains("y")))
        fail(where, "give either \"x\" and \"y\" or \"world\"");
    if (j.contains("world")) {
        const Json& w = j["world"];
        if (!w.is_array() || w.size() != 2 || !w[0].is_number() || !w[1].is_number())
            fail(where, "\"world\" must be [x, y]");
        return {std::nullopt, Vec2{w[0].get<float>(), w[1].get<float>()}};
    }
    if (j.contains("x") || j.contains("y")) {
        if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
            fail(where, "\"x\" and \"y\" must both be numbers of screen pixels");
        return {Vec2{j["x"].get<float>(), j["y"].get<float>()}, std::nullopt};
    }
    // needsPosition() would refuse this too; the earlier test gives a tap its own message.
    if (verb.tap) fail(where, "a tap needs a position: \"x\" and \"y\", or \"world\"");
    if (needsPosition(verb.kind)) fail(where, "this event needs a position: \"x\" and \"y\", or \"world\"");
    // Only "up", "ended" and "cancelled" get here; send() then uses the last position.
    return {};
}

}  // namespace

InputScript InputScript::load(const std::string& path) {
    LineFile file(path, "an input script");
    InputScript script;
    std::string line;
    while (file.next(line, kMaxLineBytes))
        if (!isBlank(line)) script.addLine(line, path, file.number());
    return script;
}

InputScript InputScript::parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    // Blank lines are counted although they are skipped, so messages give the line's real place in
    // the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.size() > kMaxLineBytes)
            fail(name + ":" + std::to_string(number), "a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        if (!isBlank(line)) script.addLine(line, name, number);
    }
    return script;
}

// Gives back the frame the event is due at, or nothing for one due by time.
std::optional<uint64_t> InputScript::addLine(const std::string& line, const std::string& name, int number) {
    // Throws before anything is stored, so a bad line leaves the script as it was.
    Scripted e = parseLine(line, name + ":" + std::to_string(number));
    e.line = number;
    Queue& queue = e.frame ? byFrame_ : byTime_;
    if (!queue.order.empty()) {
        const Scripted& last = events_[queue.order.back()];
        // Comparing with the last entry is enough while the queue is sorted. Frames 5, 9, 7 clear
        // the flag at 7, and it stays cleared until takeDue() sorts.
        queue.sorted = queue.sorted && (e.frame ? *last.frame <= *e.frame : *last.time <= *e.time);
    }
    // The queue holds the index, not the event: sorting moves only numbers, and the index doubles
    // as the place in the file.
    queue.order.push_back(events_.size());
    events_.push_back(e);
    return e.frame;
}

std::string InputScript::formatLine(uint64_t frame, const InputEvent& event, int64_t finger) {
    Json j{{"frame", frame}};
    auto verb = [&](const auto& verbs) {
        for (const Verb& v : verbs)
            if (v.kind == event.kind && !v.tap) return v.name;
        return "";
    };
    bool touch = event.kind == Kind::TouchDown || event.kind == Kind::TouchMove || event.kind == Kind::TouchUp ||
                 event.kind == Kind::TouchCancel;
    // Back and focus lines carry no position, because parsing refuses extra keys on them.
    if (event.kind == Kind::Back) {
        j["key"] = "back";
        return j.dump();
    }
    if (event.kind == Kind::FocusLost || event.kind == Kind::FocusGained) {
        j["focus"] = event.kind == Kind::FocusLost ? "lost" : "gained";
        return j.dump();
    }
    if (touch) {
        j["touch"] = verb(kTouchVerbs);
        // The number given by the caller, not the event's own device id.
        j["finger"] = finger;
    } else {
        j["pointer"] = verb(kPointerVerbs);
    }
    // Every event keeps its own place, so the line means the same wherever the pointer was.
    j["x"] = event.position.x;
    j["y"] = event.position.y;
    return j.dump();
}

InputScript::Scripted InputScript::parseLine(const std::string& line, const std::string& where) {
    const Json j = parseEvent(line, where);
    Scripted e;
    Due due = readDue(j, where);
    e.frame = due.frame;
    e.time = due.time;
    if (j.contains("key")) {
        checkKeyEvent(j, where);
        e.kind = Kind::Back;
        return e;
    }
    if (j.contains("focus")) {
        e.kind = readFocus(j, where);
        return e;
    }
    const Verb& verb = readVerb(j, where);
    e.kind = verb.kind;
    e.tap = verb.tap;
    e.finger = readFinger(j, where);
    Place place = readPlace(j, verb, where);
    e.screen = place.screen;
    e.world = place.world;
    return e;
}

void InputScript::send(const Scripted& e, const WorldToScreen& toScreen, Input& input) {
    Vec2 at = lastPosition_[e.finger];
    // The mapping applies only to positions written in the script; the last position is stored
    // already mapped and must not go through it twice.
    if (e.screen) at = screenMapping_ ? screenMapping_(*e.screen) : *e.screen;
    if (e.world) {
        // Converted when the event is sent, not when the script is read, so the result follows the
        // view at that moment.
        std::optional<Vec2> screen = toScreen(*e.world);
        if (!screen) {
            logError("Input script line " + std::to_string(e.line) + ": no camera to place a world position; event skipped");
            // The last position stays unchanged, and a tap skipped here sends no end either.
            return;
        }
        at = *screen;
    }
    lastPosition_[e.finger] = at;
    input.queue({e.kind, at, e.finger});
    if (!e.tap) return;
    InputEvent end{e.finger < 0 ? Kind::PointerUp : Kind::TouchUp, at, e.finger};
    // A pointer tap queues its release at once. A touch tap's end waits for the next deliver(): a
    // tap sent in frame 10 ends with the call for frame 11.
    if (e.finger < 0) input.queue(end);
    else pending_.push_back(end);
}

bool InputScript::finished() const {
    // A touch whose end is still waiting keeps the script unfinished, so a tap on the last line is
    // not cut short.
    return byFrame_.next == byFrame_.order.size() && byTime_.next == byTime_.order.size() && pending_.empty();
}

void InputScript::deliver(uint64_t frame, double gameClock, const WorldToScreen& toScreen, Input& input) {
    // Ends from the previous call go first, so a finger that taps in two frames running is lifted
    // before it comes down again.
    for (const InputEvent& e : pending_) input.queue(e);
    pending_.clear();
    std::vector<size_t> due;
    // Events of an earlier frame that was not delivered are still sent, late rather than lost.
    takeDue(byFrame_, [&](const Scripted& e) { return *e.frame <= frame; }, due);
    // The margin covers rounding in a clock summed from steps: 0.1 added ten times gives slightly
    // less than 1, and an event at 1.0 is still due.
    takeDue(byTime_, [&](const Scripted& e) { return *e.time <= gameClock + 1e-9; }, due);
    // A frame's events in file order, whichever way each is due.
    if (due.size() > 1) std::sort(due.begin(), due.end());
    for (size_t i : due) send(events_[i], toScreen, input);
}

void InputScript::takeDue(Queue& queue, const std::function<bool(const Scripted&)>& isDue, std::vector<size_t>& due) {
    if (!queue.sorted) {
        // Hand-written scripts need not be in order; a stable sort keeps file order among equals.
        std::stable_sort(queue.order.begin() + static_cast<std::ptrdiff_t>(queue.next), queue.order.end(),
                         [this](size_t a, size_t b) {
                             const Scripted &x = events_[a], &y = events_[b];
                             // Entries of one queue all have the same kind of due, so looking at x
                             // settles it for both.
                             return x.frame ? *x.frame < *y.frame : *x.time < *y.time;
                         });
        queue.sorted = true;
    }
    // Stops at the first entry not yet due, which is right only because the rest of the queue is
    // in order by now.
    for (; queue.next < queue.order.size() && isDue(events_[queue.order[queue.next]]); ++queue.next)
        due.push_back(queue.order[queue.next]);
}

}  // namespace engine
