// Recording the whole default show as a process, in each format: the real
// time it takes against the show time it holds, and the file's size.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

extern char** environ;

namespace {

void recordProcess(benchmark::State& state, const char* extension) {
    char folder[] = "/tmp/presentation-bench-record-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("cannot make a folder");
        return;
    }
    const std::string path = std::string(folder) + "/show." + extension, trace = path + ".trace";
    const char* argv[] = {PRESENTATION_BINARY, "--record", path.c_str(), "--trace", trace.c_str(), nullptr};
    std::vector<double> shares;
    double showS = 0, bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, PRESENTATION_BINARY, nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
            waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the recording failed");
            break;
        }
        const double realS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The trace's last line is the exit, after the end's hold: the show's length.
        std::ifstream in(trace);
        std::string line, last;
        while (std::getline(in, line)) last = line;
        showS = std::stod(last.substr(0, last.find(' '))) / 1000;
        struct stat file{};
        if (stat(path.c_str(), &file) == 0) bytes = static_cast<double>(file.st_size);
        shares.push_back(100 * realS / showS);
    }
    std::remove(path.c_str());
    std::remove(trace.c_str());
    rmdir(folder);
    if (shares.empty()) return;
    state.counters["share_of_show_%"] = bench::percentile(shares, 0.5);
    state.counters["MB"] = bytes / 1e6;
    const std::string name = std::string("recording .") + extension;
    bench::summaryFigures()[name + ": real time, share of the show's " + std::to_string(showS).substr(0, 4) +
                            " s (%, median)"] = bench::percentile(shares, 0.5);
    bench::summaryFigures()[name + ": size (MB)"] = bytes / 1e6;
}

}  // namespace

BENCHMARK_CAPTURE(recordProcess, webm, "webm")->Name("record/webm")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, mp4, "mp4")->Name("record/mp4")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, gif, "gif")->Name("record/gif")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, mkv, "mkv")->Name("record/mkv")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordProcess, cast, "cast")->Name("record/cast")->Iterations(3)->Unit(benchmark::kMillisecond);
