// `make bench`: every benchmark in one table, then the figures that compare
// us with libvterm, with the plain terminal form and with our goals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_support.h"

namespace {

// One table: no colours and the counters inline, so no header is repeated.
// Keeps each run's counters for the summary after it.
class TableReporter final : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            for (const auto& [name, counter] : run.counters) counters[run.benchmark_name()][name] = counter.value;
        ConsoleReporter::ReportRuns(runs);
    }
    // 0 when the benchmark did not run (filtered out).
    double counter(const std::string& benchmark, const std::string& name) const {
        const auto run = counters.find(benchmark);
        if (run == counters.end()) return 0;
        const auto value = run->second.find(name);
        return value == run->second.end() ? 0 : value->second;
    }
    std::map<std::string, std::map<std::string, double>> counters;
};

void printRatio(const TableReporter& reporter, const std::string& stream, const char* description) {
    const double ours = reporter.counter("console/" + stream + "/ours", "bytes_per_second");
    const double theirs = reporter.counter("console/" + stream + "/libvterm", "bytes_per_second");
    if (ours <= 0 || theirs <= 0) return;
    std::printf("console vs libvterm: %.1fx  (%s: %.1f MB/s against %.1f MB/s)\n", ours / theirs, description,
                ours / 1e6, theirs / 1e6);
}

void printFrames(const TableReporter& reporter) {
    const double full = reporter.counter("FullArtFrame/screen:2/256:0", "bytes");
    const double plain = reporter.counter("PlainFrame/screen:2", "bytes");
    if (full <= 0 || plain <= 0) return;
    std::printf("terminal frame: full art frame %.1f KB, %.1f%% of the plain form's %.1f KB (screen 2, 24-bit)\n",
                full / 1000, 100 * full / plain, plain / 1000);
    std::printf("terminal frame: fade step %.1f KB, unchanged frame %.0f bytes\n",
                reporter.counter("FadeStepFrame/screen:2/256:0", "bytes") / 1000,
                reporter.counter("UnchangedFrame", "bytes"));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    printRatio(reporter, "catalogue", "the catalogue's whole stream");
    printRatio(reporter, "artlike_1MiB", "1 MiB art-like stream");
    printFrames(reporter);
    for (const auto& [name, value] : bench::summaryFigures()) std::printf("%s: %.6g\n", name.c_str(), value);
    return 0;
}
