// Recording the whole default show as a process, in each format: the real
// time it takes against the show time it holds, the file's size and the
// process's peak memory; the videos also at --scale 4.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

// Runs the presentation binary to its end once per iteration and gathers the figures from the
// clock around spawn and wait, the trace, the finished file and the usage that wait4 returns. The
// recording and its trace use the same two paths in every iteration, in a temporary folder removed
// after the loop. The time share is reported as a median and the memory as the highest run, while
// size and show length are those of the last run.
extern char** environ;

namespace {

void recordProcess(benchmark::State& state, const char* extension, const char* scale) {
    char folder[] = "/tmp/presentation-bench-record-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("cannot make a folder");
        return;
    }
    // Both strings have to outlive the loop: argv keeps only their c_str() pointers.
    const std::string path = std::string(folder) + "/show." + extension, trace = path + ".trace";
    // Scale "0": no --scale, a GIF's own default (4:3 in square pixels).
    std::vector<const char*> argv = {PRESENTATION_BINARY, "--record", path.c_str(), "--trace", trace.c_str()};
    // Must come before the closing null, where the child's argument list ends.
    if (std::string(scale) != "0") argv.insert(argv.end(), {"--scale", scale});
    argv.push_back(nullptr);
    std::vector<double> shares;
    double showS = 0, bytes = 0, peakMb = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        // The order matters: wait4 runs only once a child exists, and the exit status is read only
        // after the wait succeeded.
        if (posix_spawn(&child, PRESENTATION_BINARY, nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0 ||
            wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // Leaves by break, not return, so that the files and folder are still removed below.
            state.SkipWithError("the recording failed");
            break;
        }
        const double realS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The trace's last line is the exit, after the end's hold: the show's length.
        std::ifstream in(trace);
        std::string line, last;
        while (std::getline(in, line)) last = line;
        // The text before the first space is the time in milliseconds: "83500 ..." gives 83.5 s.
        showS = std::stod(last.substr(0, last.find(' '))) / 1000;
        struct stat file{};
        if (stat(path.c_str(), &file) == 0) bytes = static_cast<double>(file.st_size);
        // Below 100 the recording outpaces the show: 20 s for an 80 s show gives 25.
        shares.push_back(100 * realS / showS);
        // Linux counts ru_maxrss in KiB, the figure is in decimal MB: 100000 KiB become 102.4.
        peakMb = std::max(peakMb, static_cast<double>(usage.ru_maxrss) * 1024 / 1e6);
    }
    std::remove(path.c_str());
    std::remove(trace.c_str());
    rmdir(folder);
    // Without one finished run there is no median to take and no show length to name.
    if (shares.empty()) return;
    state.counters["share_of_show_%"] = bench::percentile(shares, 0.5);
    state.counters["MB"] = bytes / 1e6;
    state.counters["peak_MB"] = peakMb;
    const std::string name = std::string("recording .") + extension + (std::string(scale) == "0" ? " (4:3)" : std::string(scale) == "1" ? "" : std::string(" at --scale ") + scale);
    bench::summaryFigures()[name + ": real time, share of the show's " + std::to_string(showS).substr(0, 4) +
                            " s (%, median)"] = bench::percentile(shares, 0.5);
    bench::summaryFigures()[name + ": size (MB)"] = bytes / 1e6;
    bench::summaryFigures()[name + ": peak memory (MB)"] = peakMb;
}

}  // namespace

BENCHMARK_CAPTURE(recordProcess, webm, "webm", "1")->Name("record/webm")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, mp4, "mp4", "1")->Name("record/mp4")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, gif, "gif", "1")->Name("record/gif")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, gif43, "gif", "0")->Name("record/gif_4:3")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, mkv, "mkv", "1")->Name("record/mkv")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, cast, "cast", "1")->Name("record/cast")->Iterations(3)->Unit(benchmark::kMillisecond);
// At scale 4 a single run, so its median is that run's own share.
BENCHMARK_CAPTURE(recordProcess, webm4, "webm", "4")->Name("record/webm_scale4")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, mp44, "mp4", "4")->Name("record/mp4_scale4")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, mkv4, "mkv", "4")->Name("record/mkv_scale4")->Iterations(1)->Unit(benchmark::kMillisecond);
