// fadeTimed on the real clock: its whole duration against the 26 waits of
// 50 ms, and how late each step's wake-up comes after its absolute deadline.
#include <benchmark/benchmark.h>
#include <time.h>

#include "bench_support.h"
#include "palette/fader.h"
#include "platform/services.h"
#include "presentation/command_line.h"

using namespace platform;

namespace {

// CPU time of this thread alone, so time spent asleep between fade steps does not count.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The services on the real clock, the palette captured; unbound again at the end.
struct RealClockServices {
    bench::RealClockHost clock{machine.keyboard};
    DacPalette source{};
    RealClockServices() {
        prepareMachine(machine, pc::AdapterKind::vga, 3);
        bindHost(clock);
        readPalette(source);
    }
    // Runs before the members are destroyed, so the host is unbound while the clock still exists.
    ~RealClockServices() { unbindHost(); }
    // A copy's destructor would unbind the host while the original still needed it.
    RealClockServices(const RealClockServices&) = delete;
    RealClockServices& operator=(const RealClockServices&) = delete;
};

void fadeTimedRealClock(benchmark::State& state) {
    RealClockServices services;
    bench::RealClockHost& clock = services.clock;
    const DacPalette& source = services.source;
    std::vector<double> endToEndMs;
    double computeMs = 0;
    for (auto _ : state) {
        const std::uint64_t start = clock.nowUs();
        const double cpuStart = threadCpuMs();
        // The flag alternates, true on the first fade; four iterations give each value twice.
        fadeTimed(source, (endToEndMs.size() % 2) == 0);
        computeMs += threadCpuMs() - cpuStart;
        endToEndMs.push_back(static_cast<double>(clock.nowUs() - start) / 1000.0);
    }
    double worstMs = 0;
    for (double ms : endToEndMs) worstMs = ms > worstMs ? ms : worstMs;
    // 26 steps of 50 ms make 1300 ms, the time the waits alone should take.
    const double nominalMs = fadeSteps * fadeStepDelayMs;
    computeMs /= static_cast<double>(endToEndMs.size());
    state.counters["over_1300ms_worst_ms"] = worstMs - nominalMs;
    state.counters["compute_ms"] = computeMs;
    // The samples of all iterations are pooled. With one sleep per wait, four fades give 104
    // samples, so p99 is rank 103, the second latest wake-up, and fraction 1.0 is the latest.
    state.counters["late_p50_us"] = bench::percentile(clock.lateUs, 0.50);
    state.counters["late_p99_us"] = bench::percentile(clock.lateUs, 0.99);
    state.counters["late_max_us"] = bench::percentile(clock.lateUs, 1.0);
    state.counters["steps"] = static_cast<double>(clock.lateUs.size());
    // Assigned by name, so when the benchmark is repeated the summary shows the last run's
    // figures.
    bench::summaryFigures()["fade: worst end over 1,300 ms (ms)"] = worstMs - nominalMs;
    bench::summaryFigures()["fade: computing per fade (ms)"] = computeMs;
    bench::summaryFigures()["fade: step lateness p50 (us)"] = bench::percentile(clock.lateUs, 0.50);
    bench::summaryFigures()["fade: step lateness p99 (us)"] = bench::percentile(clock.lateUs, 0.99);
    bench::summaryFigures()["fade: step lateness max (us)"] = bench::percentile(clock.lateUs, 1.0);
}

// The computing share of a fade: the same 26 tables, no waits.
void fadeImmediateCompute(benchmark::State& state) {
    RealClockServices services;
    for (auto _ : state) {
        fadeImmediate(services.source, false);
        benchmark::DoNotOptimize(machine.vga.dac.data());
    }
}

}  // namespace

// The iteration count is fixed because each fade lasts over a second of real time; left to itself
// the library would choose the count.
BENCHMARK(fadeTimedRealClock)->Name("fade/timed_real_clock")->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(fadeImmediateCompute)->Name("fade/compute_26_steps")->Unit(benchmark::kMicrosecond);
