// The delivery of a long input script or recording, frame by frame: the
// script's cursor over its events sorted by when they fall due, against the
// scan of every event in every frame that delivery did before (modelled here
// with nothing but the test of each event, so the ratio errs in the scan's
// favour). A recording holds a few events a frame: 4 here.
#include <fmt/format.h>

#include <optional>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "figures.h"

namespace {

constexpr int kEventsPerFrame = 4;

uint64_t framesOf(int64_t events) { return static_cast<uint64_t>(events / kEventsPerFrame) + 1; }

engine::InputScript scriptOf(int64_t events) {
    engine::InputScript script;
    for (int64_t i = 0; i < events; ++i)
        script.addLine(fmt::format(R"({{"frame": {}, "pointer": "move", "x": {}, "y": 480}})", i / kEventsPerFrame + 1,
                                   i % 540),
                       "bench", static_cast<int>(i + 1));
    return script;
}

void cursor(benchmark::State& state) {
    const int64_t events = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        engine::InputScript script = scriptOf(events);
        engine::Input input;
        state.ResumeTiming();
        for (uint64_t frame = 1; frame <= framesOf(events); ++frame) {
            script.deliver(frame, 0, [](engine::Vec2) { return std::nullopt; }, input);
            input.beginFrame();
        }
        benchmark::DoNotOptimize(script.finished());
    }
    state.counters["events"] = static_cast<double>(events);
}

// The scan: each frame tests every event that was not sent yet.
void scan(benchmark::State& state) {
    const int64_t events = state.range(0);
    struct Due {
        std::optional<uint64_t> frame;
        std::optional<double> time;
    };
    std::vector<Due> due;
    for (int64_t i = 0; i < events; ++i) due.push_back({static_cast<uint64_t>(i / kEventsPerFrame + 1), std::nullopt});
    for (auto _ : state) {
        std::vector<bool> sent(due.size(), false);
        uint64_t sentCount = 0;
        for (uint64_t frame = 1; frame <= framesOf(events); ++frame)
            for (size_t i = 0; i < due.size(); ++i) {
                const bool isDue = due[i].frame ? *due[i].frame <= frame : *due[i].time <= 1e-9;
                if (sent[i] || !isDue) continue;
                sent[i] = true;
                ++sentCount;
            }
        benchmark::DoNotOptimize(sentCount);
    }
}

BENCHMARK(cursor)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(scan)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndTabulate(argc, argv, [](const bench::Results& results) {
        const double scanned = bench::find(results, "scan/100000").cpuSeconds;
        const double small = bench::find(results, "cursor/100000").cpuSeconds;
        const double large = bench::find(results, "cursor/10000000").cpuSeconds;
        const double million = bench::find(results, "cursor/1000000").cpuSeconds;
        const double ratio = small > 0 ? scanned / small : 0;
        const double growth = million > 0 ? large / million : 0;
        return std::vector<bench::Figure>{
            {"100,000 events over 25,000 frames: the scan / the cursor", ratio, "x", ">= 100x", ratio >= 100},
            {"the cursor: 10,000,000 events over 2,500,000 frames", large, "s", "< 10 s", large > 0 && large < 10},
            {"the cursor: 10,000,000 events / 1,000,000 (10x the events and frames)", growth, "x", "<= 13x (linear)",
             growth > 0 && growth <= 13},
        };
    });
}
