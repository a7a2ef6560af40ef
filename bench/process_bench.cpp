// A whole headless run: as a process of its own (time, peak RSS), and in
// this process (time, heap allocations at start-up and during the show).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <memory>

#include "bench_support.h"
#include "host/headless.h"
#include "platform/services.h"
#include "platform/trace.h"
#include "presentation/command_line.h"
#include "presentation/sequence.h"

using namespace platform;

extern char** environ;

namespace {

void headlessProcess(benchmark::State& state) {
    long peakKiB = 0;
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>(PRESENTATION_BINARY), const_cast<char*>("--headless"), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, PRESENTATION_BINARY, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the presentation");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the headless run failed");
            return;
        }
        peakKiB = usage.ru_maxrss > peakKiB ? usage.ru_maxrss : peakKiB;
    }
    state.counters["peak_rss_KiB"] = static_cast<double>(peakKiB);
    bench::summaryFigures()["headless run: peak RSS (KiB)"] = static_cast<double>(peakKiB);
}

struct ShowEnded {
    int exitCode;
};
void throwOnTerminate(int exitCode) { throw ShowEnded{exitCode}; }

void headlessInProcess(benchmark::State& state) {
    long startUpAllocations = 0, showAllocations = 0;
    for (auto _ : state) {
        bench::AllocationCount startUp;
        const char* argv[] = {"presentation", "--headless", "--keys", "f1 a+b esc"};
        CommandLine commandLine;
        parseCommandLine(4, argv, commandLine);
        prepareMachine(machine, commandLine.adapter, commandLine.startMode);
        auto headless = std::make_unique<host::HeadlessHost>(machine.vga, machine.keyboard, commandLine.headless);
        bindHost(*headless);
        setTerminateHandler(throwOnTerminate);
        setTraceFile(nullptr);
        startUpAllocations = startUp.sinceStart();
        bench::AllocationCount show;
        try {
            runPresentation();
        } catch (const ShowEnded&) {
        }
        showAllocations = show.sinceStart();
        setTerminateHandler(nullptr);
        unbindHost();
    }
    state.counters["allocs_start_up"] = static_cast<double>(startUpAllocations);
    state.counters["allocs_show"] = static_cast<double>(showAllocations);
    bench::summaryFigures()["headless run: heap allocations during the show"] = static_cast<double>(showAllocations);
    bench::summaryFigures()["headless run: heap allocations at start-up"] = static_cast<double>(startUpAllocations);
}

}  // namespace

BENCHMARK(headlessProcess)->Name("run/headless_process")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(headlessInProcess)->Name("run/headless_in_process")->Unit(benchmark::kMillisecond);
