#pragma once
// Recordings of a run (--record FILE) and their replay (--replay FILE).
//
// A recording is an input script with a header line in front and an end
// line behind; every line between is an input event of the script format at
// the frame in which it was queued, or the frame time of a window frame:
//   {"recording": "sugar-tactics", "version": "0.9.0", "seed": 11, "scene": "Level1",
//    "frame_time": 0.016666666666666666, "prefs": {...the store at the start...}}
//   {"frame": 40, "pointer": "down", "x": 270, "y": 480}
//   {"frame": 3, "dt": 0.0171}                      (window runs only)
//   {"end": {"frames": 900, "exit_reason": "frames", "report": {...}}}
// "frame_time" is the fixed frame time of a headless run, null for a window,
// whose frames each have their own line. Positions are pixels of the 540 x
// 960 field. The writer hands every line to the system in one write as it
// writes it, so a killed run leaves every frame it ran; it syncs the file at
// its creation (and its folder then), after each second of play and at the
// end, so a power cut loses at most the last second. A recording without an
// end line replays up to its last recorded frame; its last line may be torn
// (cut off, or zeros where a cut left them), and then the lines before it
// play. A torn line anywhere else is damage.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/data/file_ops.h"
#include "engine/data/prefs_store.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace app {

class RecordingWriter {
public:
    // Throws std::runtime_error naming the file when it cannot be written.
    RecordingWriter(const std::string& path, const nlohmann::json& header, engine::FileOps& ops = engine::realFileOps());
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Frame `frame` of `dt` seconds begins: a window run writes its frame
    // time, and what was written over the last second of play is synced.
    void frame(uint64_t frame, double dt);
    void event(uint64_t frame, const engine::InputEvent& event);
    // The last line; also syncs the file to the disk.
    void end(uint64_t frames, const std::string& exitReason, const nlohmann::json& report);
    // False once a line could not be written (a full disk).
    bool good() const { return good_; }

    // Seconds of play a power cut may lose at most.
    static constexpr double kSyncInterval = 1;

private:
    void writeLine(const std::string& line);
    void sync();
    // The script's finger number of a touch source, in the order they first touched.
    int64_t fingerOf(int64_t device);

    std::string path_;
    engine::FileOps& ops_;
    int fd_ = -1;
    bool windowRun_ = false;  // frame times a line each
    bool good_ = true;
    bool unsynced_ = false;
    double playSinceSync_ = 0;
    std::map<int64_t, int64_t> fingers_;
};

struct Recording {
    nlohmann::json header;
    engine::InputScript input;
    double fixedFrameTime = 0;  // 0: a window run, frame times per frame
    std::map<uint64_t, double> frameTimes;
    uint64_t lastFrame = 0;  // the last frame a line names
    struct End {
        uint64_t frames = 0;
        std::string exitReason;
        nlohmann::json report;
    };
    std::optional<End> end;  // none when the recorded run was killed
    int tornLine = 0;        // the number of a torn last line, left out; 0: none

    // Caps beyond any real recording, so that a wrong file is refused
    // before it fills the memory: the header holds the store (itself
    // capped), the end line the report, every other line an event.
    static constexpr std::size_t kMaxHeaderBytes = engine::PrefsStore::kMaxFileBytes + 64 * 1024;
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;
    static constexpr std::uint64_t kMaxFileBytes = 256 * 1024 * 1024;

    // Throws engine::LoadError naming the file and the line of the first
    // fault: not a recording (a folder, a device, an oversized file or line
    // included), another version than `version`, a damaged line, frames out
    // of order, lines after the end.
    static Recording load(const std::string& path, const std::string& version);

    double frameTimeOf(uint64_t frame) const;
    // Replaces what `store` holds with the recorded store, each value with its own type.
    void fillStore(engine::PrefsStore& store) const;
};

// The first place where two reports differ, as "/pointer: recorded A, replayed B"; empty when equal.
std::string firstDifference(const nlohmann::json& recorded, const nlohmann::json& replayed);

}  // namespace app
