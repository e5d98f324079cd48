// What the benchmarks share: a fresh database, in memory or in a file of a temporary directory.
#pragma once

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string benchTempDir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/abon-bench-XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (!d) throw std::runtime_error("cannot make a temporary directory");
        return std::string(d);
    }();
    return dir;
}

// "" for a new in-memory database, else a file of that name made anew.
inline std::string freshPath(bool file, const std::string& name) {
    if (!file) return "";
    std::string p = benchTempDir() + "/" + name;
    for (const char* ext : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(p + ext);
    return p;
}

// Keeps each run's time by "function/args", so that a benchmark can set two of them side by side;
// the CPU time too, which a machine busy with other work disturbs less.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration) {
                times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
                cpuTimes[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
};

// Runs the benchmarks the command line names; false on an unknown argument.
inline bool runBenchmarks(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// Runs the benchmarks the command line names, then has `wypisz` print the median ratios of the
// rounds, of wall time and of CPU time, and leaves no temporary file behind.
template <class Wypisz>
int runWithRatios(int argc, char** argv, int rounds, Wypisz wypisz) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\n(median of %d rounds, or of the rounds run; goal in brackets)\n", rounds);
    wypisz(reporter.times, "wall");
    wypisz(reporter.cpuTimes, "CPU");
    std::filesystem::remove_all(benchTempDir());
    return 0;
}

// The median of the values, -1 when there are none.
inline double mediana(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
