// Runs every benchmark, then prints one line per figure: "name value unit" (`--list-figures`:
// only the names and units).
#include "Figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace bench {
namespace {
struct Figure {
    std::string name, unit;
    std::function<double(const Results&)> compute;
};
std::vector<Figure>& Figures() {
    static std::vector<Figure> f;
    return f;
}

// Keeps Google Benchmark's console table on stderr and collects the times.
class Collector : public benchmark::ConsoleReporter {
public:
    Results results;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& run : runs) {
            if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
            // A benchmark that gave up has no time: its figures go missing instead of reading 0.
            if (run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            results[name] = run.GetAdjustedRealTime() *
                            (run.time_unit == benchmark::kMicrosecond ? 1e3
                             : run.time_unit == benchmark::kMillisecond ? 1e6
                             : run.time_unit == benchmark::kSecond ? 1e9 : 1.0);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

RegisterFigure::RegisterFigure(std::string name, std::string unit, std::function<double(const Results&)> compute) {
    Figures().push_back({std::move(name), std::move(unit), std::move(compute)});
}

} // namespace bench

int main(int argc, char** argv) {
    // The figures a full run prints, for scripts that check none went missing.
    if (argc == 2 && std::string(argv[1]) == "--list-figures") {
        for (auto& f : bench::Figures())
            std::printf("%s %s\n", f.name.c_str(), f.unit.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    bench::Collector collector;
    collector.SetOutputStream(&std::cerr);
    collector.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    for (auto& f : bench::Figures()) {
        bool ok = true;
        double v = 0;
        try {
            v = f.compute(collector.results);
        } catch (...) {
            ok = false;
        }
        if (ok) std::printf("%s %.3f %s\n", f.name.c_str(), v, f.unit.c_str());
    }
    return 0;
}
