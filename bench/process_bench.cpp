// A whole headless run: as a process of its own (time, peak RSS), and in
// this process (time, heap allocations at start-up and during the show).
// The terminal run as a process: how soon it writes its first bytes, and its
// peak RSS at the first key wait.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "host/headless.h"
#include "platform/services.h"
#include "platform/trace.h"
#include "presentation/command_line.h"
#include "presentation/sequence.h"

using namespace platform;

extern char** environ;

namespace {

// Peak RSS of one run measured by GNU time, whose own small memory is what
// the run starts from: wait4 on a child of ours would report this process's
// peak too, which the kernel carries over at exec.
long peakRssKiBOfRun(const char* const* runArgv) {
    char path[] = "/tmp/presentation-bench-rss-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return -1;
    close(fd);
    std::vector<char*> argv = {const_cast<char*>("/usr/bin/time"), const_cast<char*>("-f"),
                               const_cast<char*>("%M"), const_cast<char*>("-o"), path};
    for (const char* const* arg = runArgv; *arg; ++arg) argv.push_back(const_cast<char*>(*arg));
    argv.push_back(nullptr);
    pid_t child = 0;
    long kib = -1;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        if (FILE* f = std::fopen(path, "r")) {
            if (std::fscanf(f, "%ld", &kib) != 1) kib = -1;
            std::fclose(f);
        }
    }
    std::remove(path);
    return kib;
}

void headlessProcess(benchmark::State& state) {
    std::vector<double> runMs;
    const char* argv[] = {PRESENTATION_BINARY, "--headless", nullptr};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, PRESENTATION_BINARY, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cannot start the presentation");
            return;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the headless run failed");
            return;
        }
        runMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const long peakKiB = peakRssKiBOfRun(argv);
    state.counters["peak_rss_KiB"] = static_cast<double>(peakKiB);
    bench::summaryFigures()["headless run: whole process (ms, median)"] = bench::percentile(runMs, 0.5);
    if (peakKiB > 0) bench::summaryFigures()["headless run: peak RSS (KiB, GNU time)"] = static_cast<double>(peakKiB);
}

// The terminal run on a pseudo-terminal nobody answers: from the start of the
// process to its first bytes, then its peak RSS once it waits for the first
// key (the fade-in over, half a second without output).
void terminalProcess(benchmark::State& state) {
    std::vector<double> firstOutputMs;
    long peakKiB = 0;
    for (auto _ : state) {
        int master = -1, slave = -1;
        winsize size{};
        size.ws_row = 50;
        size.ws_col = 80;
        char slaveName[128];
        if (openpty(&master, &slave, slaveName, nullptr, &size) != 0) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        close(slave);
        // Spawned, not forked: a fork of this large process would be timed too.
        // A new session that opens the terminal gets it as its controlling one.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, slaveName, O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&files, 0, 1);
        posix_spawn_file_actions_adddup2(&files, 0, 2);
        posix_spawn_file_actions_addclose(&files, master);
        char* argv[] = {const_cast<char*>(PRESENTATION_BINARY), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, PRESENTATION_BINARY, &files, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        if (spawned != 0) {
            state.SkipWithError("cannot start the presentation");
            close(master);
            return;
        }
        char buffer[65536];
        bool first = true;
        auto lastOutput = start;
        for (;;) {
            pollfd p{master, POLLIN, 0};
            const auto now = std::chrono::steady_clock::now();
            if (!first && now - lastOutput > std::chrono::milliseconds(500)) break;
            if (now - start > std::chrono::seconds(10)) break;
            if (poll(&p, 1, 50) <= 0 || read(master, buffer, sizeof buffer) <= 0) continue;
            lastOutput = std::chrono::steady_clock::now();
            if (first) firstOutputMs.push_back(std::chrono::duration<double, std::milli>(lastOutput - start).count());
            first = false;
        }
        // The program's own peak so far, not the one wait4 would give (see above).
        peakKiB = std::max(peakKiB, bench::processPeakRssKiB(pid));
        kill(pid, SIGTERM);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {  // drain what it writes as it goes
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) (void)!read(master, buffer, sizeof buffer);
        }
        close(master);
    }
    const double medianMs = bench::percentile(firstOutputMs, 0.5);
    state.counters["first_output_ms"] = medianMs;
    state.counters["peak_rss_KiB"] = static_cast<double>(peakKiB);
    bench::summaryFigures()["terminal run: first bytes after (ms, median)"] = medianMs;
    bench::summaryFigures()["terminal run: peak RSS at the first key wait (KiB)"] = static_cast<double>(peakKiB);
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

BENCHMARK(headlessProcess)->Name("run/headless_process")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(terminalProcess)->Name("run/terminal_process")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(headlessInProcess)->Name("run/headless_in_process")->Unit(benchmark::kMillisecond);
