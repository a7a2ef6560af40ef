// The window host under Xvfb: the CPU its first key wait burns (a still
// picture is not presented again), the CPU at the end, where only the
// cursor blinks, and the peak RSS of a window run. Needs Xvfb and xdotool;
// says so and skips without them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// How long the show lasts with every key typed at once: the virtual time of
// the last line of a headless run's trace.
double showLengthSeconds() {
    char path[] = "/tmp/presentation-bench-trace-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    close(fd);
    const std::string command = std::string(PRESENTATION_BINARY) + " --headless --trace " + path;
    double lastMs = 0;
    if (std::system(command.c_str()) == 0)
        if (FILE* trace = std::fopen(path, "r")) {
            char line[4096];
            while (std::fgets(line, sizeof line, trace)) lastMs = std::atof(line);
            std::fclose(trace);
        }
    std::remove(path);
    return lastMs / 1000.0;
}

// Keys to the show's window, through xdotool; false when that fails.
bool typeIntoWindow(pid_t show, int display, const char* keys) {
    const std::string command = "DISPLAY=:" + std::to_string(display) + " xdotool search --pid " +
                                std::to_string(show) + " --name '^presentation$' key --window %@ " + keys +
                                " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

double cpuPercentOver(pid_t pid, int seconds) {
    const double before = bench::processCpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return (bench::processCpuSeconds(pid) - before) / seconds * 100.0;  // clock ticks of 10 ms
}

void windowKeyWaitCpu(benchmark::State& state) {
    const double showSeconds = showLengthSeconds();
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
        const double keyWaitPercent = cpuPercentOver(show, 4);
        // Every key at once: the show runs to its end and keeps the credits.
        double endPercent = -1;
        if (typeIntoWindow(show, display, "space space space space space")) {
            std::this_thread::sleep_for(std::chrono::duration<double>(showSeconds + 1.0));
            endPercent = cpuPercentOver(show, 4);
        }
        const long peakKiB = bench::processPeakRssKiB(show);
        kill(show, SIGTERM);
        waitpid(show, nullptr, 0);
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        state.counters["key_wait_cpu_percent"] = keyWaitPercent;
        state.counters["end_cpu_percent"] = endPercent;
        state.counters["peak_rss_KiB"] = static_cast<double>(peakKiB);
        bench::summaryFigures()["window host waiting for a key under Xvfb: CPU (%)"] = keyWaitPercent;
        if (endPercent >= 0)
            bench::summaryFigures()["window host at the end, the cursor blinking, under Xvfb: CPU (%)"] = endPercent;
        bench::summaryFigures()["window run under Xvfb: peak RSS (KiB)"] = static_cast<double>(peakKiB);
    }
}

}  // namespace

BENCHMARK(windowKeyWaitCpu)->Name("run/window_cpu")->Iterations(1)->Unit(benchmark::kMillisecond);
