// `make bench`: every benchmark in one table, then the figures that compare
// our console with libvterm and libtsm, the terminal frames with the plain
// form, and the rest with our goals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

// One table: no colours and the counters inline, so no header is repeated.
// A benchmark run in repetitions shows only its median row, printed when its
// last repetition is done (they interleave, so the console rows come in no
// fixed order). Every row's counters are kept for the summary after the table.
class TableReporter final : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (Run run : runs) {
            run.run_name.min_time.clear();  // the names the summary looks for
            run.run_name.repetitions.clear();
            for (const auto& [name, counter] : run.counters) counters[run.benchmark_name()][name] = counter.value;
            // A console stream's rates and ratios are for the summary; the row keeps its allocations.
            if (run.benchmark_name().rfind("console/", 0) == 0) std::erase_if(run.counters, [](const auto& c) { return c.first != "allocations"; });
            const bool repeated = run.repetitions > 1;
            if (!repeated || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")) shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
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

// One figure of one stream over its paired rounds: the median, and the
// quartiles around it.
struct Spread {
    double median = 0, lowerQuartile = 0, upperQuartile = 0;
    bool known() const { return median > 0; }
};

Spread figureOf(const TableReporter& reporter, const std::string& stream, const std::string& figure) {
    const std::string name = "console/streams/iterations:1";
    const std::string counter = stream + "/" + figure;
    return Spread{reporter.counter(name, counter), reporter.counter(name, counter + "_p25"),
                  reporter.counter(name, counter + "_p75")};
}

struct ConsoleStream {
    const char* name;
    const char* description;
    double goal;  // against libvterm's full screen
};

constexpr ConsoleStream consoleStreams[] = {
    {"catalogue", "the whole catalogue, write by write as the show sends it", 16},
    {"screen1", "screen 1 alone", 10},
    {"screen2", "screen 2 alone", 10},
    {"screen3", "screen 3 alone", 10},
    {"screen4", "screen 4 alone", 10},
    {"screen5", "screen 5 alone", 10},
    {"artlike_4KiB_writes", "1 MiB art-like stream in 4 KiB writes", 12},
    {"artlike_77B_writes", "the same in 77-byte writes", 12},
    {"cursor_moves", "1 MiB of distinct absolute cursor moves, each with a glyph", 4},
    {"distinct_lists_4KiB_writes", "1 MiB art-like stream of thousands of distinct SGR lists, 4 KiB writes", 12},
    {"distinct_lists_77B_writes", "the same in 77-byte writes", 12},
    {"random_csi", "1 MiB of text and random control sequences, malformed ones included", 12},
};

// An engine's rate at the fast end of its rounds, where nothing else ran on
// its core or the core's twin: another job there slows the engines unlike
// (ours, which keeps the core's units busy, more than the others), so the
// ratios of slowed rounds are not those of a quiet machine.
double fastEnd(const TableReporter& reporter, const char* stream, const std::string& engine) {
    return reporter.counter("console/streams/iterations:1", std::string(stream) + "/" + engine + "_MBps_p90");
}

// Ours over `engine` at the fast end; 0 when it did not run.
double fastRatio(const TableReporter& reporter, const char* stream, const std::string& engine) {
    const double theirs = fastEnd(reporter, stream, engine);
    return theirs > 0 ? fastEnd(reporter, stream, "ours") / theirs : 0;
}

void printEngine(const TableReporter& reporter, const char* stream, const char* engine, const char* shown) {
    const Spread rate = figureOf(reporter, stream, std::string(engine) + "_MBps");
    const Spread ratio = figureOf(reporter, stream, std::string(engine) + "_ratio");
    if (!rate.known()) return;
    std::printf("  %-16s %7.1f MB/s (median %.1f): %5.2fx (round by round %.2f, %.2f-%.2f)\n", shown,
                fastEnd(reporter, stream, engine), rate.median, fastRatio(reporter, stream, engine), ratio.median,
                ratio.lowerQuartile, ratio.upperQuartile);
}

void printConsoleComparison(const TableReporter& reporter) {
    bool header = false;
    for (const ConsoleStream& stream : consoleStreams) {
        const Spread ours = figureOf(reporter, stream.name, "ours_MBps");
        if (!ours.known()) continue;
        if (!header) {
            std::printf("console: %d rounds over every stream; each engine's rate at the fast end of its rounds (90th "
                        "percentile) and ours over it, with the median of the rounds' ratios (quartiles)\n",
                        bench::consoleRounds);
            header = true;
        }
        const std::string run = "console/streams/iterations:1";
        const double steadiness = reporter.counter(run, std::string(stream.name) + "/steadiness");
        std::printf("%s (steadiness %.2f after %.0f batches):\n  %-16s %7.1f MB/s (median %.1f)\n", stream.description,
                    steadiness, reporter.counter(run, std::string(stream.name) + "/batches"), "ours",
                    fastEnd(reporter, stream.name, "ours"), ours.median);
        printEngine(reporter, stream.name, "libvterm", "libvterm");
        printEngine(reporter, stream.name, "libvterm_parser", "libvterm parser");
        printEngine(reporter, stream.name, "libtsm", "libtsm");
        const Spread plain = figureOf(reporter, stream.name, "plain_loop_ratio");
        if (plain.known())
            std::printf("  %-16s %7.1f MB/s: ours at %.1f%% of it (round by round %.1f%%, %.1f-%.1f%%)\n", "plain cell loop",
                        fastEnd(reporter, stream.name, "plain_loop"), 100 * fastRatio(reporter, stream.name, "plain_loop"),
                        100 * plain.median, 100 * plain.lowerQuartile, 100 * plain.upperQuartile);
        if (steadiness < bench::consoleSteadiness)
            std::printf("  DISTURBED: medians down to %.0f%% of the fast end after %.0f batches (another job on the "
                        "core); not a quiet machine's ratios\n",
                        100 * steadiness, reporter.counter(run, std::string(stream.name) + "/batches"));
        const double vterm = fastRatio(reporter, stream.name, "libvterm");
        if (vterm > 0) std::printf("  goal >= %.0fx libvterm: %s\n", stream.goal, vterm >= stream.goal ? "met" : "NOT met");
    }
}

void printFrames(const TableReporter& reporter) {
    const double full = reporter.counter("FullArtFrame/screen:2/depth:0", "bytes");
    const double plain = reporter.counter("PlainFrame/screen:2", "bytes");
    if (full > 0 && plain > 0) {
        std::printf("terminal frame: full art frame %.1f KB, %.1f%% of the plain form's %.1f KB (screen 2, 24-bit); "
                    "%.1f KB in the terminal's palette\n",
                    full / 1000, 100 * full / plain, plain / 1000,
                    reporter.counter("FullArtFrame/screen:2/depth:2", "bytes") / 1000);
        std::printf("terminal frame: fade step %.1f KB (24-bit), %.1f KB (256 colours), %.0f bytes (the terminal's "
                    "palette); unchanged frame %.0f bytes\n",
                    reporter.counter("FadeStepFrame/screen:2/depth:0", "bytes") / 1000,
                    reporter.counter("FadeStepFrame/screen:2/depth:1", "bytes") / 1000,
                    reporter.counter("FadeStepFrame/screen:2/depth:2", "bytes"),
                    reporter.counter("UnchangedFrame", "bytes"));
    }
    const double show24 = reporter.counter("WholeShowBytes/depth:0/iterations:1", "bytes");
    if (show24 > 0)
        std::printf("terminal, whole show through a pseudo-terminal: %.2f MB (24-bit), %.2f MB (256 colours), "
                    "%.1f KB (the terminal's palette)\n",
                    show24 / 1e6, reporter.counter("WholeShowBytes/depth:1/iterations:1", "bytes") / 1e6,
                    reporter.counter("WholeShowBytes/depth:2/iterations:1", "bytes") / 1000);
}

}  // namespace

int main(int argc, char** argv) {
    // Repetitions interleave at random unless the command line says otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    bool interleavingGiven = false;
    for (int i = 1; i < argc; ++i)
        interleavingGiven = interleavingGiven || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!interleavingGiven) arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    printConsoleComparison(reporter);
    printFrames(reporter);
    for (const auto& [name, value] : bench::summaryFigures()) std::printf("%s: %.6g\n", name.c_str(), value);
    return 0;
}
