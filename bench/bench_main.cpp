// `make bench`: every benchmark in one table, then the figures that compare
// us with libvterm and with our goals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_support.h"

namespace {

// Keeps each run's rate so the ratios can be printed after the table.
// One table: no colours and the counters inline, so no header is repeated.
class TableReporter final : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end()) rates[run.benchmark_name()] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
};

void printRatio(const TableReporter& reporter, const std::string& stream, const char* description) {
    const auto ours = reporter.rates.find("console/" + stream + "/ours");
    const auto theirs = reporter.rates.find("console/" + stream + "/libvterm");
    if (ours == reporter.rates.end() || theirs == reporter.rates.end() || theirs->second <= 0) return;
    std::printf("console vs libvterm: %.1fx  (%s: %.1f MB/s against %.1f MB/s)\n", ours->second / theirs->second,
                description, ours->second / 1e6, theirs->second / 1e6);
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
    const auto& figures = bench::summaryFigures();
    for (const auto& [name, value] : figures) std::printf("%s: %.3f\n", name.c_str(), value);
    return 0;
}
