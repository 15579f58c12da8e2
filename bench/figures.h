#pragma once
// Runs a program's benchmarks, then prints the figures worked out of their
// results as a table, each beside its aim. Figures are ratios of runs of one
// process, or measures of one run, so that a busy machine still compares.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Seconds per iteration, and the counters, of one benchmark by its full name
// ("engineStep/6/50").
struct Result {
    double realSeconds = 0;
    double cpuSeconds = 0;
    std::map<std::string, double> counters;
};
using Results = std::map<std::string, Result>;

struct Figure {
    std::string name;
    double value;
    std::string unit;
    std::string aim;
    bool met;
};

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            Result& r = results[run.benchmark_name()];
            double n = static_cast<double>(run.iterations);
            r.realSeconds = run.real_accumulated_time / n;
            r.cpuSeconds = run.cpu_accumulated_time / n;
            for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
        }
    }
    Results results;
};

inline void printTable(const std::vector<Figure>& figures) {
    std::printf("\n| figure | measured | aim | met |\n|---|---|---|---|\n");
    for (const Figure& f : figures)
        std::printf("| %s | %s %s | %s | %s |\n", f.name.c_str(), fmt::format("{:.3g}", f.value).c_str(),
                    f.unit.c_str(), f.aim.c_str(), f.met ? "yes" : "no");
}

// The main of a benchmark program.
inline int runAndTabulate(int argc, char** argv, const std::function<std::vector<Figure>(const Results&)>& figures) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printTable(figures(reporter.results));
    return 0;
}

// A result by name, with or without the options Google Benchmark adds to it
// ("battle/min_time:2.000"); a figure of a filtered-out benchmark reads as 0.
inline const Result& find(const Results& results, const std::string& name) {
    static const Result none;
    for (const auto& [full, result] : results)
        if (full == name || full.starts_with(name + "/")) return result;
    return none;
}

}  // namespace bench
