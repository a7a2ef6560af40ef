// fadeTimed on the real clock: its whole duration against the 26 waits of
// 50 ms, and how late each step's wake-up comes after its absolute deadline.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "palette/fader.h"
#include "platform/services.h"
#include "presentation/command_line.h"

namespace {

void fadeTimedRealClock(benchmark::State& state) {
    prepareMachine(machine, pc::AdapterKind::vga, 3);
    bench::RealClockHost clock(machine);
    bindHost(clock);
    DacPalette source;
    readPalette(source);
    std::vector<double> endToEndMs;
    for (auto _ : state) {
        const std::uint64_t start = clock.nowUs();
        fadeTimed(source, (endToEndMs.size() % 2) == 0);
        endToEndMs.push_back(static_cast<double>(clock.nowUs() - start) / 1000.0);
    }
    double worstMs = 0;
    for (double ms : endToEndMs) worstMs = ms > worstMs ? ms : worstMs;
    const double nominalMs = fadeSteps * fadeStepDelayMs;
    state.counters["over_1300ms_worst_ms"] = worstMs - nominalMs;
    state.counters["late_p50_us"] = bench::percentile(clock.lateUs, 0.50);
    state.counters["late_p99_us"] = bench::percentile(clock.lateUs, 0.99);
    state.counters["late_max_us"] = bench::percentile(clock.lateUs, 1.0);
    state.counters["steps"] = static_cast<double>(clock.lateUs.size());
    bench::summaryFigures()["fade_over_ms"] = worstMs - nominalMs;
    bench::summaryFigures()["fade_p99_us"] = bench::percentile(clock.lateUs, 0.99);
}

// The computing share of a fade: the same 26 tables, no waits.
void fadeImmediateCompute(benchmark::State& state) {
    prepareMachine(machine, pc::AdapterKind::vga, 3);
    bench::RealClockHost clock(machine);
    bindHost(clock);
    DacPalette source;
    readPalette(source);
    for (auto _ : state) {
        fadeImmediate(source, false);
        benchmark::DoNotOptimize(machine.vga.dac.data());
    }
}

}  // namespace

BENCHMARK(fadeTimedRealClock)->Name("fade/timed_real_clock")->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(fadeImmediateCompute)->Name("fade/compute_26_steps")->Unit(benchmark::kMicrosecond);
