// What the benchmarks share: heap allocation counting, the figures the
// closing summary quotes, and a host on the real clock.
#pragma once

#include <sys/prctl.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"

namespace bench {

// Counts operator new calls while `countingAllocations` is set.
extern std::atomic<bool> countingAllocations;
extern std::atomic<long> allocations;

class AllocationCount {
public:
    AllocationCount() : before_(allocations.load()) { countingAllocations = true; }
    ~AllocationCount() { countingAllocations = false; }
    long sinceStart() const { return allocations.load() - before_; }

private:
    long before_;
};

// Rounds of a batch of the console benchmark (each times every engine on
// every stream once), and batches at most until each stream has had one
// steady enough: every engine's median rate within this share of its fast end.
inline constexpr int consoleRounds = 31;
inline constexpr int consoleMaxBatches = 4;
inline constexpr double consoleSteadiness = 0.9;

// Figures for the summary after the table: name -> value.
std::map<std::string, double>& summaryFigures();

// A host on the monotonic clock that sleeps to absolute deadlines and notes
// how late it woke from each.
class RealClockHost final : public host::Host {
public:
    // Wakes within a microsecond of a deadline where the kernel can, as the
    // terminal host asks for its fade waits.
    explicit RealClockHost(pc::KeyBuffer& keyboard) : keyboard_(keyboard) {
        lateUs.reserve(1024);
        prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
    }

    std::uint64_t nowUs() override { return monotonicUs() - startUs_; }
    void sleepUntilUs(std::uint64_t deadlineUs) override {
        const std::uint64_t absoluteUs = deadlineUs + startUs_;
        timespec until{static_cast<time_t>(absoluteUs / 1000000u), static_cast<long>(absoluteUs % 1000000u) * 1000};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
        }
        const std::uint64_t woke = nowUs();
        lateUs.push_back(static_cast<double>(woke > deadlineUs ? woke - deadlineUs : 0));
    }
    void waitForKey() override { pc::pushKey(keyboard_, pc::KeyCode{' ', 0x39}); }

    static std::uint64_t monotonicUs() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
    }

    std::vector<double> lateUs;  // one entry per sleep

private:
    pc::KeyBuffer& keyboard_;
    std::uint64_t startUs_ = monotonicUs();
};

// User and system CPU seconds a process has used so far (clock ticks of 10 ms).
double processCpuSeconds(int pid);
// The peak resident memory of a running process so far (VmHWM), in KiB.
long processPeakRssKiB(int pid);

// The value below which a share `fraction` of the samples lie (nearest rank).
double percentile(std::vector<double> samples, double fraction);

}  // namespace bench
