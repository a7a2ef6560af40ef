// The window host under Xvfb: the CPU its first key wait burns (a still
// picture is not presented again) and the peak RSS of a window run. Needs
// Xvfb; says so and skips without it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench_support.h"

namespace {

// A private X server; its display number, or -1.
int startXvfb(pid_t& server) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    server = fork();
    if (server == 0) {
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

void windowKeyWaitCpu(benchmark::State& state) {
    for (auto _ : state) {
        pid_t server = 0;
        const int display = startXvfb(server);
        if (display < 0) {
            if (server > 0) waitpid(server, nullptr, 0);
            state.SkipWithError("Xvfb is not installed or did not start");
            return;
        }
        const pid_t show = fork();
        if (show == 0) {
            setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            execl(PRESENTATION_BINARY, "presentation", "--window", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Screen 1 is drawn and faded in within three seconds; then it waits.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double before = bench::processCpuSeconds(show);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const double used = bench::processCpuSeconds(show) - before;
        const long peakKiB = bench::processPeakRssKiB(show);
        kill(show, SIGTERM);
        waitpid(show, nullptr, 0);
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        state.counters["cpu_percent"] = used / 4.0 * 100.0;  // clock ticks of 10 ms: 0.25 % resolution
        state.counters["peak_rss_KiB"] = static_cast<double>(peakKiB);
        bench::summaryFigures()["window host waiting for a key under Xvfb: CPU (%)"] = used / 4.0 * 100.0;
        bench::summaryFigures()["window run under Xvfb: peak RSS (KiB)"] = static_cast<double>(peakKiB);
    }
}

}  // namespace

BENCHMARK(windowKeyWaitCpu)->Name("run/window_key_wait_cpu")->Iterations(1)->Unit(benchmark::kMillisecond);
