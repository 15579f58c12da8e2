/*
 * Writes a run to a file of JSON lines and reads it back for a replay. The header comes first,
 * then input events and, for a window run, frame times, and last the end line with the report. The
 * writer syncs from time to time, so a cut costs little and leaves at most a torn last line, which
 * the reader drops. Loading checks header, line shapes and frame order and throws LoadError with
 * path and line; frameTimeOf() and fillStore() rely on those checks. firstDifference() then
 * compares the recorded report with the replayed one.
 */
#include "app/recording.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/data/line_file.h"
#include "engine/data/load_context.h"
#include "engine/data/nested_json.h"

namespace app {
namespace {

constexpr const char* kMagic = "sugar-tactics";
// A file system block (ext4's, and a page), a whole number of device sectors.
constexpr size_t kHeaderBlockBytes = 4096;

[[noreturn]] void fail(const std::string& path, int line, const std::string& fault) {
    throw engine::LoadError(path + ":" + std::to_string(line) + ": " + fault);
}

nlohmann::json parseJsonLine(const std::string& text, const std::string& path, int line) {
    nlohmann::json j;
    try {
        // Both ways the parse can fail become a LoadError that names the line, so callers see one
        // kind of error.
        j = engine::parseNestedJson<nlohmann::json>(text);
    } catch (const engine::JsonTooDeep&) {
        fail(path, line, engine::tooDeepText());
    } catch (const nlohmann::json::exception& e) {
        fail(path, line, std::string("invalid JSON: ") + e.what());
    }
    if (!j.is_object()) fail(path, line, "expected an object, got " + j.dump());
    return j;
}

// A last line that a cut left without its "\n" and that is no JSON: the
// lines before it are whole (each went to the system in one write).
bool isTorn(const std::string& text, bool ended) {
    // A line that has its newline was written whole, so bad JSON in it is a fault for
    // parseJsonLine() to report, not a tear.
    if (ended) return false;
    try {
        (void)engine::parseNestedJson<nlohmann::json>(text);
        return false;
    } catch (const engine::JsonTooDeep&) {
        // Nesting too deep is not a sign of a cut: the line goes on to parseJsonLine(), which
        // rejects it.
        return false;
    } catch (const nlohmann::json::exception&) {
        return true;
    }
}

// What a store can hold: the replay's store is filled with these.
bool isStoreValue(const nlohmann::json& v) {
    // Unsigned values are compared as uint64_t, since a huge one read as int64_t could turn
    // negative and pass. So 3000000000 is refused, while -2147483648 is still accepted.
    if (v.is_number_integer())
        return v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                                      : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                            v.get<int64_t>() <= std::numeric_limits<int>::max();
    if (v.is_number()) return std::isfinite(v.get<double>()) && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
    return v.is_string();
}

void checkPrefs(const nlohmann::json& prefs, const std::string& path) {
    if (!prefs.is_object()) fail(path, 1, "\"prefs\" must be the store's values");
    // The message escapes non-ASCII text and replaces broken UTF-8 in the value, because dump()
    // would otherwise throw its own error in place of this one.
    for (const auto& [key, value] : prefs.items())
        if (!isStoreValue(value))
            fail(path, 1, "\"prefs\"/" + key + ": a store holds 32-bit integers, floats and strings, got " +
                              value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
}

void checkHeader(const nlohmann::json& h, const std::string& version, const std::string& path) {
    if (!h.contains("recording") || h["recording"] != kMagic)
        fail(path, 1, "not a recording of sugar-tactics (its first line has no \"recording\": \"sugar-tactics\")");
    if (!h.contains("version") || !h["version"].is_string())
        fail(path, 1, "the recording names no version");
    // The version must match exactly; an older or a newer one is refused alike.
    if (h["version"] != version)
        fail(path, 1, "recorded by sugar-tactics " + h["version"].get<std::string>() + ", this is " + version +
                          ", which may play it otherwise");
    if (!h.contains("seed") || !h["seed"].is_number_unsigned()) fail(path, 1, "\"seed\" must be a number 0 or more");
    if (!h.contains("scene") || !h["scene"].is_string()) fail(path, 1, "\"scene\" must be a scene name");
    // Missing "prefs" become null here and are refused as no object, so after this check the
    // header has them, as fillStore() needs.
    checkPrefs(h.value("prefs", nlohmann::json()), path);
    const nlohmann::json& dt = h.value("frame_time", nlohmann::json());
    if (!dt.is_null() && !(dt.is_number() && dt.get<double>() > 0 && dt.get<double>() <= 1))
        fail(path, 1, "\"frame_time\" must be seconds (0 to 1], or null for a window run");
}

Recording::End readEnd(const nlohmann::json& j, const std::string& path, int line) {
    const nlohmann::json& e = j["end"];
    // The size test refuses extra keys beside "end"; the caller has already found that key.
    if (j.size() != 1 || !e.is_object() || !e.contains("frames") || !e["frames"].is_number_unsigned() ||
        !e.contains("exit_reason") || !e["exit_reason"].is_string() || !e.contains("report") ||
        !e["report"].is_object())
        fail(path, line, "an end line is {\"end\": {\"frames\": N, \"exit_reason\": TEXT, \"report\": {...}}}");
    return {e["frames"].get<uint64_t>(), e["exit_reason"].get<std::string>(), e["report"]};
}

double readFrameTime(const nlohmann::json& j, const std::string& path, int line) {
    // A time of 0 is allowed for a single frame, unlike the header's fixed frame time, where 0 is
    // refused.
    if (j.size() != 2 || !j.contains("frame") || !j["frame"].is_number_unsigned() || !j["dt"].is_number() ||
        j["dt"].get<double>() < 0)
        fail(path, line, "a frame time line is {\"frame\": N, \"dt\": SECONDS}");
    return j["dt"].get<double>();
}

// A file that cannot be synced at all (a pipe, /dev/null) has nothing to keep.
bool synced(std::error_code error) { return !error || error == std::errc::invalid_argument; }

}  // namespace

// ------------------------------------------------------------ writing

RecordingWriter::RecordingWriter(const std::string& path, const nlohmann::json& header, engine::FileOps& ops)
    : path_(path), ops_(ops), windowRun_(header.value("frame_time", nlohmann::json()).is_null()) {
    if (std::error_code error = ops_.openForWrite(path, fd_))
        throw std::runtime_error("cannot write the recording " + path + ": " + error.message());
    // Padded with spaces to whole disk blocks: the lines after it then never
    // share a block with it, and a cut while they are written cannot tear it.
    std::string line = header.dump();
    // The 1 stands for the newline writeLine() adds. A header of 300 bytes gets 3795 spaces, 4096
    // bytes in all; one of 4095 gets none, where the outer remainder turns 4096 into 0.
    line.append((kHeaderBlockBytes - (line.size() + 1) % kHeaderBlockBytes) % kHeaderBlockBytes, ' ');
    writeLine(line);
    sync();
    // The new file's name lasts too, so that a cut never loses a recording that has begun.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which means the current folder.
    if (good_) good_ = synced(ops_.syncDirectory(folder.empty() ? "." : folder));
    if (!good_) throw std::runtime_error("cannot write the recording " + path);
}

// Closes the file without a sync or an end line, so end() has to be called before for a complete
// recording.
RecordingWriter::~RecordingWriter() {
    if (fd_ >= 0) (void)ops_.close(fd_);
}

void RecordingWriter::writeLine(const std::string& line) {
    // The first failure is final: nothing more is written, so the file has no gap with later lines
    // after it.
    if (!good_) return;
    // One line, one write: a kill between two lines leaves whole lines only.
    good_ = !ops_.write(fd_, line + "\n");
    unsynced_ = true;
}

void RecordingWriter::sync() {
    // Skipped when nothing was written since the last sync. The counters start again even after a
    // failure, which good_ remembers.
    if (good_ && unsynced_) good_ = synced(ops_.sync(fd_));
    unsynced_ = false;
    playSinceSync_ = 0;
}

void RecordingWriter::frame(uint64_t frame, double dt) {
    // The interval is measured in the frame times passed in, not by a clock. The sync comes before
    // this frame's own line, which waits for the next one.
    playSinceSync_ += dt;
    if (playSinceSync_ >= kSyncInterval) sync();
    // A run with a fixed frame time has it in the header and needs no line per frame.
    if (windowRun_) writeLine(nlohmann::json{{"frame", frame}, {"dt", dt}}.dump());
}

int64_t RecordingWriter::fingerOf(int64_t device) {
    // Devices are numbered from 0 in the order they first appear, and keep their number: 7001,
    // 7002, 7001 become 0, 1, 0. The size is taken before the insertion.
    auto [it, added] = fingers_.try_emplace(device, static_cast<int64_t>(fingers_.size()));
    return it->second;
}

void RecordingWriter::event(uint64_t frame, const engine::InputEvent& event) {
    using Kind = engine::InputEvent::Kind;
    bool touch = event.kind == Kind::TouchDown || event.kind == Kind::TouchMove || event.kind == Kind::TouchUp ||
                 event.kind == Kind::TouchCancel;
    // Events that are not touches pass -1 for the finger and use up no number.
    writeLine(engine::InputScript::formatLine(frame, event, touch ? fingerOf(event.device) : -1));
}

void RecordingWriter::end(uint64_t frames, const std::string& exitReason, const nlohmann::json& report) {
    writeLine(nlohmann::json{{"end", {{"frames", frames}, {"exit_reason", exitReason}, {"report", report}}}}.dump());
    sync();
}

// ------------------------------------------------------------ reading

Recording Recording::load(const std::string& path, const std::string& version) {
    engine::LineFile file(path, "a recording", kMaxFileBytes);
    Recording r;
    std::string text;
    int number = 0;
    // number is still 0 before the first line, which gives the header its own length limit.
    while (file.next(text, number == 0 ? kMaxHeaderBytes : kMaxLineBytes)) {
        number = file.number();
        // Tested before parsing, so a torn last line ends the reading quietly and what came before
        // it is kept. Without a whole header there is nothing to replay.
        if (isTorn(text, file.lineEnded())) {
            if (number == 1) fail(path, 1, "the first line is torn: the recording ends before its header is whole");
            r.tornLine = number;
            break;
        }
        if (number == 1) {
            r.header = parseJsonLine(text, path, 1);
            checkHeader(r.header, version, path);
            const nlohmann::json& dt = r.header.value("frame_time", nlohmann::json());
            // 0 marks a window run, whose times come from its lines; checkHeader() has refused a
            // fixed time of 0.
            r.fixedFrameTime = dt.is_null() ? 0 : dt.get<double>();
            continue;
        }
        // Blank lines are passed over before the test for an end line, so they may follow it.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (r.end) fail(path, number, "a line after the end line");
        std::optional<uint64_t> frame;
        nlohmann::json j = parseJsonLine(text, path, number);
        if (j.contains("end")) {
            r.end = readEnd(j, path, number);
            frame = r.end->frames;
        } else if (j.contains("dt")) {
            double dt = readFrameTime(j, path, number);
            frame = j["frame"].get<uint64_t>();
            r.frameTimes[*frame] = dt;
        } else {
            frame = r.input.addLine(text, path, number);
            if (!frame) fail(path, number, "a recorded event is due at a \"frame\"");
        }
        // Equal frames are fine, as several events can fall in one: 5, 5, 7 passes, but a 6 after
        // that is refused.
        if (*frame < r.lastFrame) fail(path, number, "frame " + std::to_string(*frame) + " after frame " +
                                                         std::to_string(r.lastFrame) + ": the lines are out of order");
        r.lastFrame = *frame;
    }
    if (number == 0) fail(path, 1, "an empty file, not a recording");
    // Compares counts: if the last line is at frame 600, there must be 600 different frames with a
    // time. A repeated frame counts once.
    if (r.fixedFrameTime == 0 && r.lastFrame > 0 && r.frameTimes.size() != r.lastFrame)
        fail(path, number, "a window recording needs the frame time of each of its frames");
    return r;
}

double Recording::frameTimeOf(uint64_t frame) const {
    if (fixedFrameTime > 0) return fixedFrameTime;
    auto it = frameTimes.find(frame);
    return it == frameTimes.end() ? 0 : it->second;
}

void Recording::fillStore(engine::PrefsStore& store) const {
    // Cleared first, so that no value from before the replay mixes with the recorded ones.
    store.deleteAll();
    for (const auto& [key, value] : header["prefs"].items()) {
        // Integers are numbers too, so they must be tested first or they would be stored as
        // floats. checkPrefs() has made sure that the values fit int and float.
        if (value.is_number_integer()) store.setInt(key, value.get<int>());
        else if (value.is_number()) store.setFloat(key, value.get<float>());
        else store.setString(key, value.get<std::string>());
    }
}

std::string firstDifference(const nlohmann::json& recorded, const nlohmann::json& replayed) {
    // The diff is a list of patch steps, empty when both are equal; the first step's path is the
    // place reported. A score of 3 that became 4 gives "/score: recorded 3, replayed 4".
    nlohmann::json patch = nlohmann::json::diff(recorded, replayed);
    if (patch.empty()) return {};
    const nlohmann::json& first = patch.front();
    std::string where = first.value("path", "");
    nlohmann::json::json_pointer pointer(where);
    // A value added or removed may exist on one side alone, and at() would throw on the other.
    std::string was = recorded.contains(pointer) ? recorded.at(pointer).dump() : "nothing";
    std::string is = replayed.contains(pointer) ? replayed.at(pointer).dump() : "nothing";
    return where + ": recorded " + was + ", replayed " + is;
}

}  // namespace app
