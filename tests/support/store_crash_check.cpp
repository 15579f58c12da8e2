/*
 * Replays crash states from a simulator against a real preference store and reports the first one
 * that breaks a rule. The checker first loads the folder as it stands after each operation count,
 * without a crash, which gives the list of states the store held. Each crash state is then written
 * to a scratch folder, loaded, compared with a stretch of that list, and saved once more to see
 * whether unusable files survive. States are compared as JSON text.
 */
#include "support/store_crash_check.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/data/prefs_store.h"
#include "support/test_world.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// The folder each state is written into, emptied for the next.
class Scratch {
public:
    // Empties and refills the same folder on each call, so the returned path shows only the latest
    // image. Finish with one state before asking for the next.
    const fs::path& holding(const FolderImage& image) {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
        CrashSimulator::materialise(image, dir_.path());
        return dir_.path();
    }

private:
    TempDir dir_;
};

// Values as text, so that NaN equals NaN.
std::string stateOf(const engine::PrefsStore& store) { return store.toJson().dump(); }

// A state short enough for a message.
std::string brief(const std::string& state) {
    // A longer state is cut to 80 characters plus the dots; a state of exactly 80 is shown whole.
    constexpr size_t kMaxChars = 80;
    return state.size() > kMaxChars ? state.substr(0, kMaxChars) + "..." : state;
}

// Where `bytes` lie below `folder`: the names of the files that hold them.
std::vector<std::string> filesHolding(const fs::path& folder, const std::string& bytes) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The whole content must match: a file that holds the bytes with anything before or after
        // them does not count.
        if (std::string(std::istreambuf_iterator<char>(in), {}) == bytes) names.push_back(entry.path().filename().string());
    }
    return names;
}

bool anyMovedAside(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.find(".corrupt-") != std::string::npos; });
}

// What a start finds in `image`: nothing it does there has to last.
std::string loadedFrom(Scratch& scratch, const FolderImage& image, const std::string& storeFile) {
    // Captures the log while the store loads, as the checker does this once per operation count.
    engine::LogCapture quiet;
    engine::PrefsStore store((scratch.holding(image) / storeFile).string(), unsyncedFileOps());
    store.load();
    return stateOf(store);
}

class Checker {
public:
    Checker(const CrashSimulator& sim, const StoreCrashCheck& check) : sim_(sim), check_(check) {
        // Index n is the state after n operations, so held_[0] is the start before any operation
        // and the list has one entry more than there are operations.
        for (size_t n = 0; n <= sim.operations().size(); ++n) held_.push_back(loadedFrom(scratch_, sim.viewAfter(n), check.storeFile));
    }

    std::string firstBad() {
        for (size_t n = 0; n <= sim_.operations().size(); ++n)
            for (const CrashState& state : sim_.crashStatesAfter(n))
                if (std::string why = problemOf(state, n); !why.empty())
                    return "a crash after operation " + std::to_string(n) + where(n) + ", " + state.how + "\n  " + why;
        return {};
    }

private:
    std::string where(size_t n) const { return n == 0 ? " (none)" : " (" + describe(sim_.operations()[n - 1]) + ")"; }

    // The last operation count, up to `n`, at which the program showed its state.
    size_t lastShown(size_t n) const {
        // With shown at 2 and 5, a crash after 4 gives 2 and one after 6 gives 5; with nothing
        // shown by then it stays 0.
        size_t last = 0;
        for (size_t shown : check_.shown)
            if (shown <= n) last = std::max(last, shown);
        return last;
    }

    std::string problemOf(const CrashState& state, size_t n) {
        const fs::path& folder = scratch_.holding(state.files);
        // Checked before the load, while any file name will do; after the load the bytes must be
        // in a file moved aside.
        for (const std::string& bytes : check_.mustKeep)
            if (filesHolding(folder, bytes).empty()) return "the bytes of an unusable file are lost";

        engine::LogCapture quiet;
        engine::PrefsStore store((folder / check_.storeFile).string(), unsyncedFileOps());
        store.load();
        const std::string loaded = stateOf(store);
        const size_t from = lastShown(n);
        // The search covers held_[from] to held_[n], both included, and finding nothing returns
        // its end. With from 2 and n 4, the states after 2, 3 and 4 operations are accepted.
        if (std::find(held_.begin() + from, held_.begin() + n + 1, loaded) == held_.begin() + n + 1) {
            const bool older = std::find(held_.begin(), held_.begin() + from, loaded) != held_.begin() + from;
            return "loads as " + brief(loaded) +
                   (older ? ", older than the state shown after operation " + std::to_string(from) + ": " + brief(held_[from])
                          : ", a state the store never held; it held " + brief(held_[from]) + " or " + brief(held_[n]));
        }
        for (const std::string& bytes : check_.mustKeep)
            if (!anyMovedAside(filesHolding(folder, bytes))) return "an unusable file is not moved aside by the load";
        // The loaded state was already taken as text, so this extra value cannot disturb the
        // comparison above.
        store.setInt("crash.check.saved", 1);
        store.save();
        for (const std::string& bytes : check_.mustKeep)
            if (!anyMovedAside(filesHolding(folder, bytes))) return "a save after the load overwrote an unusable file";
        return {};
    }

    const CrashSimulator& sim_;
    const StoreCrashCheck& check_;
    Scratch scratch_;
    std::vector<std::string> held_;  // the state a start loads after each operation count, without a crash
};

}  // namespace

std::string firstBadCrashState(const CrashSimulator& sim, const StoreCrashCheck& check) {
    return Checker(sim, check).firstBad();
}

}  // namespace testing_support
